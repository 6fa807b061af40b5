#pragma once
// A small document model of caption rich text: paragraphs of styled runs. The
// RTF reader and writer convert between it and the bytes stored in the frames
// table; the editor converts it to and from its own text document.
//
// A paragraph with no runs is an empty line; runs never hold empty text, and
// the reader merges neighbouring runs of equal style, so two models of the same
// text compare equal.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vidlomar {

struct TTextStyle {
    std::string FontName = "Arial";
    int SizeHalfPoints = 16;  // RTF's unit: 16 = 8 points
    uint32_t Color = 0;       // 0x00BBGGRR
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool operator==(const TTextStyle&) const = default;
};

struct TTextRun {
    // UTF-8. "\n" is a line break inside the paragraph (RTF \line), "\t" a tab.
    std::string Text;
    TTextStyle Style;
    bool operator==(const TTextRun&) const = default;
};

enum class TParagraphAlign { Left, Center, Right };

struct TParagraph {
    TParagraphAlign Align = TParagraphAlign::Left;
    std::vector<TTextRun> Runs;
    bool operator==(const TParagraph&) const = default;
};

struct TRichText {
    std::vector<TParagraph> Paragraphs;
    bool operator==(const TRichText&) const = default;
    // The text without formatting; paragraphs and line breaks joined by CR LF.
    std::string PlainText() const;
    // True when no paragraph holds a character (empty lines alone are empty).
    bool Empty() const;
};

// Reads RTF bytes (code page 1256 for \'hh, \uN for other characters).
// Unknown control words and groups are skipped; text that is not RTF at all is
// taken as plain text in code page 1256. Every paragraph ends with \par; text
// after the last \par is a paragraph only when it is not empty. Never throws
// (short of running out of memory).
TRichText ReadRtf(std::string_view rtf);

// Writes RTF with a font and a colour table, ASCII-only output.
// ReadRtf(WriteRtf(t)) == t for every text whose neighbouring runs differ in style.
std::string WriteRtf(const TRichText& text);

// One run per paragraph of `plain` (split at CR LF, LF or CR), all in `style`.
// An empty text gives no paragraphs; a line ending at the end gives a last
// empty one, so PlainText() gives `plain` back with CR LF line ends.
TRichText RichTextFromPlain(std::string_view plain, const TTextStyle& style, TParagraphAlign align);

}  // namespace vidlomar
