/*
 * Converts between plain text and paragraphs of runs. RichTextFromPlain turns every line end into
 * a paragraph border, so its runs hold no "\n"; PlainText must still expand the "\n" that runs
 * from elsewhere may hold.
 */
#include "rtf/rich_text.h"

namespace vidlomar {

std::string TRichText::PlainText() const {
    std::string out;
    for (size_t p = 0; p < Paragraphs.size(); ++p) {
        // The separator goes before each paragraph but the first, so an empty last paragraph shows
        // up as a closing CR LF.
        if (p > 0)
            out += "\r\n";
        for (const TTextRun& run : Paragraphs[p].Runs) {
            for (char c : run.Text) {
                if (c == '\n') {
                    out += "\r\n";
                } else {
                    out += c;
                }
            }
        }
    }
    return out;
}

bool TRichText::Empty() const {
    for (const TParagraph& paragraph : Paragraphs) {
        for (const TTextRun& run : paragraph.Runs) {
            if (!run.Text.empty())
                return false;
        }
    }
    return true;
}

TRichText RichTextFromPlain(std::string_view plain, const TTextStyle& style,
                            TParagraphAlign align) {
    TRichText text;
    if (plain.empty())
        return text;
    size_t start = 0;
    while (true) {
        size_t end = plain.find_first_of("\r\n", start);
        const std::string_view line = plain.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        TParagraph paragraph;
        paragraph.Align = align;
        if (!line.empty())
            paragraph.Runs.push_back(TTextRun{std::string(line), style});
        text.Paragraphs.push_back(std::move(paragraph));
        // Tested after the push, so the rest behind the last line end becomes a paragraph even
        // when empty: "a\n" gives two.
        if (end == std::string_view::npos)
            break;
        // CR LF counts as one break: in "a\r\nb" end moves from 1 to 2 and the next line starts at
        // 3.
        if (plain[end] == '\r' && end + 1 < plain.size() && plain[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return text;
}

}  // namespace vidlomar
