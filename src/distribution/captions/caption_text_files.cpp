/*
 * Builds the contents of the two caption export files in memory; writing them to disk is left to
 * the caller. Both functions walk the captions in the order given. The text layout is collected as
 * UTF-8 and converted once at the end, while the HTML layout stays UTF-8 and passes its title and
 * texts through EscapeHtml.
 */
#include "captions/caption_text_files.h"

#include "text/codepage1256.h"

namespace vidlomar {
namespace {

constexpr const char* kLineEnd = "\r\n";

}  // namespace

TCaptionTextFile CaptionTextFile(const std::vector<TCaptionRow>& captions) {
    std::string text;
    // Frame 12 with the text "Hello" becomes "Frame 12 - Hello" and a line end. The import
    // recognises its export layout by this "Frame N -" prefix, so the two must change together.
    for (const TCaptionRow& caption : captions)
        text +=
            "Frame " + std::to_string(caption.FrameNumber) + " - " + caption.PlainText + kLineEnd;
    TCaptionTextFile file;
    // The whole text is converted in one call, so the flag speaks for the entire file and not for
    // a single caption.
    file.Bytes = Utf8ToCp1256(text, &file.LostCharacters);
    return file;
}

std::string EscapeHtml(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    // Going byte by byte is enough for UTF-8, since the bytes of a multibyte character are all
    // 0x80 or above and cannot equal one of these marks. The single pass also keeps the "&" of an
    // inserted entity from being escaped again.
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string CaptionHtmlFile(const std::vector<TCaptionRow>& captions, const std::string& title) {
    std::string html =
        "<!DOCTYPE html>\r\n<html lang=\"ar\" dir=\"rtl\">\r\n"
        "<meta charset=\"utf-8\">\r\n<title>" +
        EscapeHtml(title) + "</title>\r\n<table>\r\n";
    int number = 0;
    for (const TCaptionRow& caption : captions) {
        // The text as one cell: its lines break inside it.
        std::string cell;
        // Escaping comes before the line breaks are turned into tags; the other way round, the
        // "<br>" tags would be escaped too and show as text.
        const std::string escaped = EscapeHtml(caption.PlainText);
        for (size_t i = 0; i < escaped.size(); ++i) {
            if (escaped[i] == '\r' || escaped[i] == '\n') {
                // CR LF counts as one break, so the LF is skipped here. A lone CR or a lone LF
                // gives one "<br>" as well.
                if (escaped[i] == '\r' && i + 1 < escaped.size() && escaped[i + 1] == '\n')
                    ++i;
                cell += "<br>";
            } else {
                cell += escaped[i];
            }
        }
        html +=
            "<tr><td>" + std::to_string(++number) + "</td><td>" + cell + "</td></tr>" + kLineEnd;
    }
    html += "</table>\r\n";
    return html;
}

}  // namespace vidlomar
