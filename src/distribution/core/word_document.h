#pragma once
// The printable document of the Word export: an OOXML word processing
// package (.docx) made from a template of our own (A4, a title, the
// description, a table of figures), written with the calls the export makes
// of a word processor. Text with Arabic letters runs right to left. Pictures
// and the body go to a work folder while the document grows, and are packed
// only at Finish, so a long document takes bounded memory.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/streamed_file.h"
#include "core/zip_package.h"

namespace vidlomar {

// The template's paragraph styles.
enum class TWordStyle { Normal, Title, Description, FigureLabel, CaptionText, TableHeading };

struct TWordDocumentInfo {
    std::string title;  // the document's properties
    std::string description;
    bool rightToLeft = false;  // tables read from the right
};

class TWordAutomation {
  public:
    // `workFolder` must exist; the document's parts are kept there until
    // Finish. Throws TFileError when it cannot be written.
    explicit TWordAutomation(std::string workFolder);
    ~TWordAutomation();
    TWordAutomation(const TWordAutomation&) = delete;
    TWordAutomation& operator=(const TWordAutomation&) = delete;

    // Our own writer needs no word processor.
    bool Available() const { return true; }
    void NewDocument(const TWordDocumentInfo& info);
    // UTF-8; "\n" breaks the line, "\t" is a tab.
    void TypeText(std::string_view text);
    void NewParagraph();
    // Of the current paragraph. Left is the start of the line, which is the
    // right in a right-to-left paragraph.
    void AlignLeft();
    void AlignCentre();
    void UseStyle(TWordStyle style);
    void BoldOn();
    void BoldOff();
    // A table of `rows` x `columns` at the insertion point, which moves into
    // its first cell; `autoFormat`: the first row is the heading, repeated on
    // every page. `columnWidthsPt` (one per column) fits the columns.
    void InsertTable(int rows, int columns, bool autoFormat,
                     const std::vector<int>& columnWidthsPt);
    // The picture file (PNG or JPEG, by its name) at `widthPt` x `heightPt`,
    // in its own paragraph. The file is moved into the work folder.
    void InsertPicture(const std::string& file, int widthPt, int heightPt);
    // Types `text`, then moves to the next cell; past the last cell the
    // table ends.
    void NextCell(std::string_view text);
    // Writes the package at `docxPath` (whole or not at all). False when
    // `progress` cancelled. Throws TFileError.
    bool Finish(const std::string& docxPath, const TZipProgress& progress = {});

    int PictureCount() const { return static_cast<int>(pictures_.size()); }

  private:
    struct TRun {
        std::string text;
        bool bold = false;
    };
    void EndParagraph();
    void Emit(std::string_view xml);
    void OpenCell();
    void CloseCell();

    std::string workFolder_;
    TStreamedFile body_;
    TWordDocumentInfo info_;
    // The paragraph being typed.
    std::vector<TRun> runs_;
    std::string pictureXml_;
    bool bold_ = false;
    bool centred_ = false;
    TWordStyle style_ = TWordStyle::Normal;
    // The table being filled, if any.
    bool inTable_ = false;
    int rows_ = 0;
    int columns_ = 0;
    int row_ = 0;
    int column_ = 0;
    bool headingRow_ = false;
    bool cellHasParagraph_ = false;
    std::vector<int> columnWidthsTwips_;
    bool lastWasTable_ = false;
    // Moved-in picture files, in order.
    std::vector<std::string> pictures_;
};

// True when `text` holds a letter of the Arabic script.
bool HasArabic(std::string_view text);

}  // namespace vidlomar
