/*
 * Turns word-processor style calls into WordprocessingML and packs the result as a .docx. Typed
 * text gathers as runs until EndParagraph writes them to document.xml as one paragraph. A table is
 * a cursor, row_ and column_, which NextCell moves while OpenCell and CloseCell write the matching
 * tags. Pictures are numbered as they arrive, and that number ties file, part and relation
 * together. NewDocument has to come first, since it writes the opening tags, and Finish last,
 * since it commits the body and zips it.
 */
#include "core/word_document.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/word_parts.h"
#include "errors.h"

namespace fs = std::filesystem;

namespace vidlomar {
namespace {

// OOXML drawings measure in EMU, 914400 to the inch, so 914400 / 72 = 12700 to the point. 64 bits
// keep the product with a size in points from overflowing.
constexpr int64_t kEmuPerPoint = 12700;
constexpr int kTwipsPerPoint = 20;

// The next code point of UTF-8 `text` at `at`, moving `at` past it; a
// malformed byte counts as itself.
uint32_t NextCodePoint(std::string_view text, size_t& at) {
    const auto lead = static_cast<uint8_t>(text[at++]);
    // The lead byte tells how many continuation bytes follow, each adding six bits. D8 A7 needs
    // one more byte: 0x18 << 6 | 0x27 = 0x627, the Arabic alef.
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    uint32_t code = more == 3   ? lead & 0x07
                    : more == 2 ? lead & 0x0F
                    : more == 1 ? lead & 0x1F
                                : lead;
    while (more-- > 0 && at < text.size())
        code = code << 6 | (static_cast<uint8_t>(text[at++]) & 0x3F);
    return code;
}

bool IsArabicLetter(uint32_t code) {
    return (code >= 0x0600 && code <= 0x06FF) || (code >= 0x0750 && code <= 0x077F) ||
           (code >= 0x08A0 && code <= 0x08FF) || (code >= 0xFB50 && code <= 0xFDFF) ||
           (code >= 0xFE70 && code <= 0xFEFF);
}

// ASCII digits, spaces and punctuation are in neither this set nor the Arabic one, so they don't
// decide a direction.
bool IsLatinLetter(uint32_t code) {
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
           (code >= 0xC0 && code <= 0x24F);
}

// The paragraph runs right to left when its first strong letter is Arabic.
bool StartsRightToLeft(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const uint32_t code = NextCodePoint(text, at);
        if (IsArabicLetter(code))
            return true;
        if (IsLatinLetter(code))
            return false;
    }
    return false;
}

// The ids have to match the w:styleId values in WordStyles. Normal is the default paragraph style
// there, so it yields null and EndParagraph writes no w:pStyle.
const char* StyleId(TWordStyle style) {
    switch (style) {
        case TWordStyle::Title:
            return "Title";
        case TWordStyle::Description:
            return "Description";
        case TWordStyle::FigureLabel:
            return "FigureLabel";
        case TWordStyle::CaptionText:
            return "CaptionText";
        case TWordStyle::TableHeading:
            return "TableHeading";
        case TWordStyle::Normal:
            break;
    }
    return nullptr;
}

// One run's XML; tabs and line breaks become their own elements.
std::string RunXml(std::string_view text, bool bold) {
    std::string props;
    if (bold)
        props += "<w:b/><w:bCs/>";
    // Marks the run as complex script, so Word takes its w:cs font, w:szCs size and w:bCs bold;
    // that is why bold sets both elements above.
    if (HasArabic(text))
        props += "<w:rtl/>";
    std::string out = "<w:r>";
    if (!props.empty())
        out += "<w:rPr>" + props + "</w:rPr>";
    std::string piece;
    const auto flush = [&] {
        if (!piece.empty())
            out += "<w:t xml:space=\"preserve\">" + XmlText(piece) + "</w:t>";
        piece.clear();
    };
    // A carriage return is dropped, so a CR LF pair gives a single w:br. Text before a tab or
    // break is flushed first to keep the order.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t') {
            flush();
            out += "<w:tab/>";
        } else if (c == '\n') {
            flush();
            out += "<w:br/>";
        } else if (c != '\r') {
            piece += c;
        }
    }
    flush();
    return out + "</w:r>";
}

}  // namespace

bool HasArabic(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        if (IsArabicLetter(NextCodePoint(text, at)))
            return true;
    }
    return false;
}

// body_ is built from workFolder_, which works because workFolder_ is declared before it.
TWordAutomation::TWordAutomation(std::string workFolder)
    : workFolder_(std::move(workFolder)), body_(workFolder_ + "/document.xml") {}

TWordAutomation::~TWordAutomation() {
    std::error_code ignored;
    for (const std::string& picture : pictures_)
        fs::remove(workFolder_ + "/" + picture, ignored);
}

void TWordAutomation::NewDocument(const TWordDocumentInfo& info) {
    info_ = info;
    Emit(WordDocumentStart());
}

void TWordAutomation::TypeText(std::string_view text) {
    if (text.empty())
        return;
    // Text typed in the same weight joins the last run, so "ab" then "cd" gives one w:r; a change
    // of bold_ starts another.
    if (!runs_.empty() && runs_.back().bold == bold_)
        runs_.back().text += text;
    else
        runs_.push_back({std::string(text), bold_});
}

void TWordAutomation::NewParagraph() {
    EndParagraph();
}

void TWordAutomation::AlignLeft() {
    centred_ = false;
}

void TWordAutomation::AlignCentre() {
    centred_ = true;
}

void TWordAutomation::UseStyle(TWordStyle style) {
    style_ = style;
}

void TWordAutomation::BoldOn() {
    bold_ = true;
}

void TWordAutomation::BoldOff() {
    bold_ = false;
}

// Writes the pending picture and runs as one w:p, then clears them and the alignment; style_ and
// bold_ carry over to the next paragraph. With nothing pending it writes an empty paragraph.
void TWordAutomation::EndParagraph() {
    std::string text;
    for (const TRun& run : runs_)
        text += run.text;
    // Judged on the joined text, since the first strong letter may stand in a later run.
    const bool rightToLeft = StartsRightToLeft(text);
    std::string props;
    // The schema fixes the order of these properties: pStyle, keepNext, bidi, jc.
    if (const char* id = StyleId(style_))
        props += std::string("<w:pStyle w:val=\"") + id + "\"/>";
    if (inTable_ && headingRow_ && row_ == 0)
        props += "<w:keepNext/>";
    if (rightToLeft)
        props += "<w:bidi/>";
    // Left is the line's start: no alignment of its own.
    if (centred_)
        props += "<w:jc w:val=\"center\"/>";
    std::string xml = "<w:p>";
    if (!props.empty())
        xml += "<w:pPr>" + props + "</w:pPr>";
    xml += pictureXml_;
    for (const TRun& run : runs_)
        xml += RunXml(run.text, run.bold);
    Emit(xml + "</w:p>");
    runs_.clear();
    pictureXml_.clear();
    centred_ = false;
    if (inTable_)
        cellHasParagraph_ = true;
    lastWasTable_ = false;
}

void TWordAutomation::InsertTable(int rows, int columns, bool autoFormat,
                                  const std::vector<int>& columnWidthsPt) {
    // Pending text must become a paragraph first, or it would land in the new table's first cell.
    if (!runs_.empty() || !pictureXml_.empty())
        EndParagraph();
    if (inTable_ || rows <= 0 || columns <= 0)
        return;
    inTable_ = true;
    rows_ = rows;
    columns_ = columns;
    row_ = 0;
    column_ = 0;
    headingRow_ = autoFormat;
    columnWidthsTwips_.clear();
    // A column without a given width gets 100 pt, which is 100 * 20 = 2000 twips.
    for (int i = 0; i < columns; ++i)
        columnWidthsTwips_.push_back(
            (i < static_cast<int>(columnWidthsPt.size()) ? columnWidthsPt[i] : 100) *
            kTwipsPerPoint);
    std::string xml = "<w:tbl><w:tblPr><w:tblStyle w:val=\"FigureTable\"/>";
    if (info_.rightToLeft)
        xml += "<w:bidiVisual/>";
    xml +=
        "<w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblLayout w:type=\"fixed\"/>"
        "<w:tblLook w:val=\"04A0\" w:firstRow=\"1\" w:lastRow=\"0\" w:firstColumn=\"0\" "
        "w:lastColumn=\"0\" w:noHBand=\"1\" w:noVBand=\"1\"/></w:tblPr><w:tblGrid>";
    for (const int width : columnWidthsTwips_)
        xml += "<w:gridCol w:w=\"" + std::to_string(width) + "\"/>";
    Emit(xml + "</w:tblGrid>");
    OpenCell();
}

void TWordAutomation::OpenCell() {
    std::string xml;
    // The first column also opens the row. w:cantSplit keeps a row whole on one page, and
    // w:tblHeader repeats the heading row.
    if (column_ == 0) {
        xml += "<w:tr><w:trPr><w:cantSplit/>";
        if (headingRow_ && row_ == 0)
            xml += "<w:tblHeader/>";
        xml += "</w:trPr>";
    }
    xml += "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(columnWidthsTwips_[column_]) +
           "\" w:type=\"dxa\"/>";
    if (headingRow_ && row_ == 0)
        xml += "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"2E74B5\"/>";
    Emit(xml + "</w:tcPr>");
    cellHasParagraph_ = false;
}

// Word requires a paragraph in a cell, so an untouched one gets an empty paragraph, while a cell
// that already has one gets no extra. The row closes with its last column, so callers move column_
// only afterwards.
void TWordAutomation::CloseCell() {
    if (!runs_.empty() || !pictureXml_.empty() || !cellHasParagraph_)
        EndParagraph();
    Emit("</w:tc>");
    if (column_ == columns_ - 1)
        Emit("</w:tr>");
}

void TWordAutomation::InsertPicture(const std::string& file, int widthPt, int heightPt) {
    if (!runs_.empty() || !pictureXml_.empty())
        EndParagraph();
    // The first picture is 1: it becomes picture1.png, the part media/picture1.png and
    // rIdPicture1, which WordDocumentRelations derives again from the position in pictures_.
    const int number = static_cast<int>(pictures_.size()) + 1;
    const std::string extension = fs::path(file).extension() == ".png" ? "png" : "jpeg";
    const std::string part = "media/picture" + std::to_string(number) + "." + extension;
    const std::string target = workFolder_ + "/picture" + std::to_string(number) + "." + extension;
    std::error_code error;
    fs::rename(file, target, error);
    // A rename fails between file systems, so the file is copied and deleted instead. A failed
    // delete isn't reported, as the copy is already in place.
    if (error) {
        fs::copy_file(file, target, fs::copy_options::overwrite_existing, error);
        if (error)
            throw TFileError(file, "Cannot move picture (" + error.message() + ")");
        fs::remove(file, error);
    }
    // Recorded only once the file is in place, so a failed move uses up no number.
    pictures_.push_back(fs::path(target).filename().string());
    const std::string cx = std::to_string(widthPt * kEmuPerPoint);
    const std::string cy = std::to_string(heightPt * kEmuPerPoint);
    const std::string id = std::to_string(number);
    pictureXml_ =
        "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
        "<wp:extent cx=\"" +
        cx + "\" cy=\"" + cy +
        "\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:docPr id=\"" + id +
        "\" name=\"Picture " + id +
        "\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/>"
        "</wp:cNvGraphicFramePr><a:graphic><a:graphicData "
        "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
        "<pic:nvPicPr><pic:cNvPr id=\"" +
        id + "\" name=\"" + part +
        "\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"rIdPicture" + id +
        "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm>"
        "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
        cx + "\" cy=\"" + cy +
        "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
        "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
    // The picture stands in a paragraph of its own.
    const bool centred = centred_;
    // EndParagraph clears centred_, so the caller's alignment is put back afterwards for the text
    // that follows.
    centred_ = true;
    EndParagraph();
    centred_ = centred;
}

void TWordAutomation::NextCell(std::string_view text) {
    TypeText(text);
    if (!inTable_) {
        EndParagraph();
        return;
    }
    CloseCell();
    // In a 2 x 2 table the cursor goes (0,0), (0,1), (1,0), (1,1); the next step makes row_ equal
    // rows_, and the table ends with the style back at Normal.
    if (++column_ == columns_) {
        column_ = 0;
        if (++row_ == rows_) {
            Emit("</w:tbl>");
            inTable_ = false;
            lastWasTable_ = true;
            style_ = TWordStyle::Normal;
            return;
        }
    }
    OpenCell();
}

bool TWordAutomation::Finish(const std::string& docxPath, const TZipProgress& progress) {
    if (inTable_) {
        // The row being filled is completed; rows never begun are left out.
        while (column_ != 0 || !cellHasParagraph_) {
            CloseCell();
            if (++column_ == columns_)
                break;
            OpenCell();
        }
        Emit("</w:tbl>");
        inTable_ = false;
        lastWasTable_ = true;
    }
    // Word expects a paragraph after a table that ends the body, so lastWasTable_ forces an empty
    // one.
    if (!runs_.empty() || !pictureXml_.empty() || lastWasTable_) {
        style_ = TWordStyle::Normal;
        EndParagraph();
    }
    Emit(WordDocumentEnd());
    // Gives the body its final name, under which the word/document.xml entry reads it below.
    // Nothing can be emitted after this, so a document is finished only once.
    body_.Commit();
    std::vector<std::string> parts;
    std::vector<TZipEntry> entries = {
        {.name = "[Content_Types].xml",
         .sourcePath = {},
         .bytes = WordContentTypes(),
         .compress = true},
        {.name = "_rels/.rels",
         .sourcePath = {},
         .bytes = WordPackageRelations(),
         .compress = true},
        {.name = "docProps/core.xml",
         .sourcePath = {},
         .bytes = WordCoreProperties(info_.title, info_.description),
         .compress = true},
        {.name = "docProps/app.xml",
         .sourcePath = {},
         .bytes = WordAppProperties(),
         .compress = true},
        {.name = "word/document.xml",
         .sourcePath = workFolder_ + "/document.xml",
         .bytes = {},
         .compress = true},
        {.name = "word/styles.xml", .sourcePath = {}, .bytes = WordStyles(), .compress = true},
        {.name = "word/settings.xml", .sourcePath = {}, .bytes = WordSettings(), .compress = true},
        {.name = "word/footer1.xml", .sourcePath = {}, .bytes = WordFooter(), .compress = true},
    };
    // Relation targets are relative to word/, entry names to the package root, hence the two
    // forms. Insertion order must hold, as the relations are numbered by position. PNG and JPEG
    // data are already compressed, so they are stored as they are.
    for (const std::string& picture : pictures_) {
        parts.push_back("media/" + picture);
        entries.push_back({.name = "word/media/" + picture,
                           .sourcePath = workFolder_ + "/" + picture,
                           .bytes = {},
                           .compress = false});
    }
    entries.push_back({.name = "word/_rels/document.xml.rels",
                       .sourcePath = {},
                       .bytes = WordDocumentRelations(parts),
                       .compress = true});
    return WriteZipPackage(docxPath, entries, progress);
}

void TWordAutomation::Emit(std::string_view xml) {
    body_.Write(xml);
}

}  // namespace vidlomar
