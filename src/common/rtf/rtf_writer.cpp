// Writes the paragraph model as ASCII-only RTF, in the shape a rich text
// editor writes it: font and colour tables, then every paragraph ended by \par.
// Characters of code page 1256 go out as \'hh, every other one as \uN?.
#include <algorithm>
#include <cstdio>
#include <optional>

#include "rtf/rich_text.h"
#include "text/codepage1256.h"

namespace vidlomar {
namespace {

// What the output has set so far; -1 where nothing was written yet.
struct TWrittenStyle {
    int Font = -1;
    int SizeHalfPoints = -1;
    int Color = -1;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

class TRtfWriter {
  public:
    std::string Write(const TRichText& text) {
        CollectTables(text);
        out_ = "{\\rtf1\\ansi\\ansicpg1256\\deff0{\\fonttbl";
        for (size_t i = 0; i < fonts_.size(); ++i) {
            Word("{\\f", static_cast<int>(i));
            // \fcharset178 (Arabic) tells any other reader that \'hh is code page 1256.
            Word("\\fnil");
            Word("\\fcharset", 178);
            Text(fonts_[i], true);
            out_ += ";}";
            delimit_ = false;
        }
        out_ += "}\r\n{\\colortbl ;";
        for (const uint32_t color : colors_) {
            Word("\\red", static_cast<int>(color & 0xFF));
            Word("\\green", static_cast<int>((color >> 8) & 0xFF));
            Word("\\blue", static_cast<int>((color >> 16) & 0xFF));
            out_ += ';';
            delimit_ = false;
        }
        out_ += "}\r\n";
        delimit_ = false;
        Word("\\viewkind4");
        Word("\\uc", 1);
        Word("\\pard");

        TParagraphAlign align = TParagraphAlign::Left;
        for (const TParagraph& paragraph : text.Paragraphs) {
            if (paragraph.Align != align) {
                align = paragraph.Align;
                Word(align == TParagraphAlign::Center  ? "\\qc"
                     : align == TParagraphAlign::Right ? "\\qr"
                                                       : "\\ql");
            }
            for (const TTextRun& run : paragraph.Runs) {
                if (run.Text.empty())
                    continue;
                Style(run.Style);
                Text(run.Text, false);
            }
            Word("\\par");
            out_ += "\r\n";
            delimit_ = false;
        }
        out_ += '}';
        return std::move(out_);
    }

  private:
    void CollectTables(const TRichText& text) {
        for (const TParagraph& paragraph : text.Paragraphs) {
            for (const TTextRun& run : paragraph.Runs) {
                if (run.Text.empty())
                    continue;
                if (std::find(fonts_.begin(), fonts_.end(), run.Style.FontName) == fonts_.end()) {
                    fonts_.push_back(run.Style.FontName);
                }
                const uint32_t color = run.Style.Color & 0xFFFFFF;
                if (std::find(colors_.begin(), colors_.end(), color) == colors_.end()) {
                    colors_.push_back(color);
                }
            }
        }
        if (fonts_.empty())
            fonts_.push_back(TTextStyle{}.FontName);
    }

    static int IndexOf(const auto& list, const auto& value) {
        return static_cast<int>(std::find(list.begin(), list.end(), value) - list.begin());
    }

    void Style(const TTextStyle& style) {
        const int font = IndexOf(fonts_, style.FontName);
        if (font != written_.Font)
            Word("\\f", written_.Font = font);
        if (style.SizeHalfPoints != written_.SizeHalfPoints) {
            Word("\\fs", written_.SizeHalfPoints = style.SizeHalfPoints);
        }
        // Colour table entries start at 1; 0 is the "auto" entry.
        const int color = IndexOf(colors_, style.Color & 0xFFFFFF) + 1;
        if (color != written_.Color)
            Word("\\cf", written_.Color = color);
        if (style.Bold != written_.Bold)
            Word((written_.Bold = style.Bold) ? "\\b" : "\\b0");
        if (style.Italic != written_.Italic) {
            Word((written_.Italic = style.Italic) ? "\\i" : "\\i0");
        }
        if (style.Underline != written_.Underline) {
            Word((written_.Underline = style.Underline) ? "\\ul" : "\\ulnone");
        }
    }

    void Word(const char* word) {
        out_ += word;
        delimit_ = true;
    }

    void Word(const char* word, int value) {
        out_ += word;
        out_ += std::to_string(value);
        delimit_ = true;
    }

    // A control word ends at the first character that is not a letter or a
    // digit; a space ends it explicitly and is swallowed by the reader.
    void Literal(char c) {
        if (delimit_)
            out_ += ' ';
        out_ += c;
        delimit_ = false;
    }

    void Symbol(const char* symbol) {
        out_ += symbol;
        delimit_ = false;
    }

    void Hex(int byte) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "\\'%02x", byte & 0xFF);
        Symbol(buffer);
    }

    void Utf16(char32_t unit) {
        // \uN takes a signed 16-bit value; "?" is the one fallback character of \uc1.
        const int value = unit > 0x7FFF ? static_cast<int>(unit) - 0x10000 : static_cast<int>(unit);
        Word("\\u", value);
        Symbol("?");
    }

    void Text(std::string_view text, bool fontName) {
        size_t pos = 0;
        while (pos < text.size()) {
            const char32_t cp = NextCodePoint(text, pos);
            if (cp == '\\' || cp == '{' || cp == '}') {
                const char symbol[3] = {'\\', static_cast<char>(cp), '\0'};
                Symbol(symbol);
            } else if (cp == '\n' || cp == '\r') {
                // A line break inside the paragraph; CR LF counts once.
                if (cp == '\r' && pos < text.size() && text[pos] == '\n')
                    ++pos;
                if (!fontName)
                    Word("\\line");
            } else if (cp == '\t') {
                Word("\\tab");
            } else if (cp < 0x20 || (fontName && cp == ';')) {
                // Control characters have no place in RTF text; ";" would end a font name.
            } else if (cp < 0x80) {
                Literal(static_cast<char>(cp));
            } else if (const int byte = Cp1256ByteOf(cp); byte >= 0) {
                Hex(byte);
            } else if (cp > 0xFFFF) {
                Utf16(0xD800 + ((cp - 0x10000) >> 10));
                Utf16(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                Utf16(cp);
            }
        }
    }

    std::string out_;
    bool delimit_ = false;
    std::vector<std::string> fonts_;
    std::vector<uint32_t> colors_;
    TWrittenStyle written_;
};

}  // namespace

std::string WriteRtf(const TRichText& text) {
    return TRtfWriter().Write(text);
}

}  // namespace vidlomar
