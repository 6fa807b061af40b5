#pragma once
// Reading an edited caption text file back and pairing it with the movie's
// captions.
//
// The file is code page 1256 (as exported) or UTF-8. Each entry is the text
// after the first "-" of its line, blanks trimmed at both ends. A file whose
// first line reads "Frame N - ..." is taken in the export's layout: each
// such line starts the entry of the next caption and the lines that follow
// it, up to the next one, are the further lines of the same caption (the
// export writes a caption's line break so). Any other file has one entry per
// line.
//
// The entries pair with the captions the export writes, in order; the file
// must hold exactly as many, and in the export's layout each entry's frame
// number must be its caption's, else nothing is taken: a line added or lost
// in translation would otherwise move every later text to the wrong caption.
// An empty entry keeps its caption's text, and so does the text the export
// wrote for it (with "?" for the characters code page 1256 lacks).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "captions/caption_rows.h"

namespace vidlomar {

// Larger files and longer lines are no caption texts.
inline constexpr size_t kMaxCaptionFileBytes = 8 * 1024 * 1024;
inline constexpr size_t kMaxCaptionLineBytes = 16 * 1024;

enum class TCaptionFileProblem {
    None,
    TooLarge,      // over kMaxCaptionFileBytes
    NotText,       // control bytes, NUL bytes (UTF-16 and other encodings)
    LineTooLong,   // a line over kMaxCaptionLineBytes
    CountDiffers,  // more or fewer entries than captions
    FrameDiffers,  // an entry names another frame than its caption's
};

struct TCaptionFileEntry {
    int32_t FrameNumber = 0;  // 0 when the line names none
    std::string Text;         // UTF-8, lines joined by CR LF, trimmed
    size_t Line = 0;          // 1-based line of the file where it starts
};

struct TParsedCaptionFile {
    TCaptionFileProblem Problem = TCaptionFileProblem::None;
    size_t Line = 0;  // 1-based line of the problem, where it has one
    bool ExportLayout = false;
    std::vector<TCaptionFileEntry> Entries;
};

// Decodes and splits `bytes`; a problem leaves Entries empty.
TParsedCaptionFile ParseCaptionTextFile(std::string_view bytes);

struct TCaptionTextChange {
    std::string Name;  // the caption row's canvas name
    int32_t FrameID = 0;
    std::string Text;  // the new plain text
};

struct TCaptionImportPlan {
    TCaptionFileProblem Problem = TCaptionFileProblem::None;
    size_t Line = 0;
    size_t FileCaptions = 0;   // entries in the file
    size_t MovieCaptions = 0;  // captions the export writes
    int32_t FileFrame = 0;     // FrameDiffers: the entry's frame and its caption's
    int32_t MovieFrame = 0;
    // The captions whose text the file changes, in table order.
    std::vector<TCaptionTextChange> Changes;
};

// Pairs the file with `captions` (CaptionRows(frames, true)).
TCaptionImportPlan PlanCaptionImport(const TParsedCaptionFile& file,
                                     const std::vector<TCaptionRow>& captions);

}  // namespace vidlomar
