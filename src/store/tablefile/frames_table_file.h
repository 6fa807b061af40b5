#pragma once
// The frames table file (".dta" beside the project file) and its safety copy
// (".bak"). A text file in code page 1256 with CR LF line ends: a header line
// of the 44 field names, then one line per row with every value in table
// order, a non-null value quoted, a null one a bare comma. String values carry
// four escapes, the Description blob the 6-bit text form; numbers and
// Booleans use invariant formats, whatever the locale.
//
// The reader takes values by position, never by the header's names.

#include <string>
#include <string_view>
#include <vector>

namespace vidlomar {

class TFrames;

// How the Description column is written in the file being read: projects of
// generation 2 and lower kept it as text with the String escapes.
enum class TDescriptionForm { SixBit, Text };

// The project file's path with its extension replaced by ".dta" or ".bak".
std::string FramesTablePath(const std::string& projectFile);
std::string FramesBackupPath(const std::string& projectFile);

// The file's bytes for every row of the table, in its current index order
// (a range is lifted for the walk). The current row and the range are as
// before afterwards; a pending edit is posted. `lostFields`, when given,
// receives the names of the String fields whose text had characters code
// page 1256 cannot hold (written as "?").
std::string FramesTableBytes(TFrames& table, std::vector<std::string>* lostFields = nullptr);

// Writes the ".dta" of `projectFile`, replacing the old file whole. Throws
// TFileError; the old file is then unchanged.
void SaveFramesTable(TFrames& table, const std::string& projectFile,
                     std::vector<std::string>* lostFields = nullptr);

// Appends the rows of the file's bytes to the open table. `sourceName` names
// the file in errors. A value that cannot be taken, or a row with fewer values
// than the header names (a file cut short), throws TTableFileError; the row
// it is in is dropped, the rows before it stay.
void ParseFramesTable(TFrames& table, std::string_view bytes, const std::string& sourceName,
                      TDescriptionForm form = TDescriptionForm::SixBit);
// The same for a file on disk; TFileError when it cannot be read.
void LoadFramesTable(TFrames& table, const std::string& framesFile,
                     TDescriptionForm form = TDescriptionForm::SixBit);

// Copies the ".dta" of `projectFile` to its ".bak", replacing an old copy.
// Nothing happens when there is no ".dta"; TFileError when the copy fails.
void BackupFramesTable(const std::string& projectFile);

}  // namespace vidlomar
