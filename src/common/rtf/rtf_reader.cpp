// Reads the RTF a rich text editor writes into the paragraph model. The input
// comes from files, so every byte sequence must end in a model: unknown words
// are ignored, unknown groups skipped, and group nesting is capped.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>

#include "rtf/rich_text.h"
#include "text/codepage1256.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

// Groups nested deeper than this are skipped whole; no editor nests nearly so
// deep, and the state stack stays small for hostile input.
constexpr size_t kMaxGroupDepth = 256;
constexpr size_t kMaxWordLength = 32;
constexpr int kDefaultSizeHalfPoints = 24;  // RTF's default: 12 points
constexpr int kMaxSizeHalfPoints = 3276;    // the largest RichEdit accepts

enum class TDestination { Text, FontTable, ColorTable, Skip };

struct TGroupState {
    TDestination Destination = TDestination::Text;
    int Font = -1;  // -1: the \deff font
    int SizeHalfPoints = kDefaultSizeHalfPoints;
    int Color = -1;  // colour table index; -1 is "auto" (black)
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    TParagraphAlign Align = TParagraphAlign::Left;
    int UnicodeSkip = 1;  // \ucN: fallback characters after each \uN
};

// Destinations whose content is never text of the caption.
constexpr std::string_view kSkippedDestinations[] = {
    "annotation", "atnauthor",    "atnid",      "author",
    "bkmkend",    "bkmkstart",    "buptim",     "colorschememapping",
    "comment",    "company",      "creatim",    "datastore",
    "docvar",     "doccomm",      "fchars",     "filetbl",
    "fldinst",    "footer",       "footerf",    "footerl",
    "footerr",    "footnote",     "generator",  "header",
    "headerf",    "headerl",      "headerr",    "info",
    "keywords",   "latentstyles", "lchars",     "listoverridetable",
    "listtable",  "listtext",     "nonshppict", "object",
    "operator",   "pict",         "pn",         "pntext",
    "pntxta",     "pntxtb",       "printim",    "private",
    "revtbl",     "revtim",       "rsidtbl",    "shp",
    "stylesheet", "subject",      "themedata",  "title",
};

bool IsSkippedDestination(std::string_view word) {
    return std::find(std::begin(kSkippedDestinations), std::end(kSkippedDestinations), word) !=
           std::end(kSkippedDestinations);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

class TRtfReader {
  public:
    explicit TRtfReader(std::string_view rtf) : in_(rtf) { stack_.emplace_back(); }

    TRichText Read() {
        while (pos_ < in_.size() && !finished_) {
            const char c = in_[pos_++];
            switch (c) {
                case '{':
                    OpenGroup();
                    break;
                case '}':
                    CloseGroup();
                    break;
                case '\\':
                    ReadControl();
                    break;
                case '\r':
                case '\n':
                case '\0':
                    break;
                default:
                    if (SkipFallback())
                        break;
                    EmitByte(static_cast<unsigned char>(c));
                    break;
            }
        }
        if (!finished_) {
            EmitPendingSurrogate();
            EndParagraphAtEnd();
        }
        return std::move(result_);
    }

  private:
    TGroupState& State() { return stack_.back(); }

    // While skipping the \uN fallback, each character, symbol or word counts once.
    bool SkipFallback() {
        if (fallbackLeft_ <= 0)
            return false;
        --fallbackLeft_;
        return true;
    }

    void OpenGroup() {
        EmitPendingSurrogate();
        FlushText();
        fallbackLeft_ = 0;
        if (overflowDepth_ > 0 || stack_.size() > kMaxGroupDepth) {
            ++overflowDepth_;
            return;
        }
        stack_.push_back(stack_.back());
    }

    void CloseGroup() {
        EmitPendingSurrogate();
        FlushText();
        fallbackLeft_ = 0;
        if (overflowDepth_ > 0) {
            --overflowDepth_;
            return;
        }
        if (State().Destination == TDestination::FontTable)
            CommitFont(false);
        if (stack_.size() <= 2) {
            // The outermost group ends the document; what follows is ignored.
            EndParagraphAtEnd();
            finished_ = true;
            return;
        }
        stack_.pop_back();
    }

    bool Skipping() const {
        return overflowDepth_ > 0 || stack_.back().Destination == TDestination::Skip;
    }

    void ReadControl() {
        if (pos_ >= in_.size())
            return;
        const char c = in_[pos_];
        if (!IsAsciiLetter(c)) {
            ++pos_;
            ReadSymbol(c);
            return;
        }
        const size_t wordStart = pos_;
        while (pos_ < in_.size() && IsAsciiLetter(in_[pos_]))
            ++pos_;
        std::string_view word = in_.substr(wordStart, pos_ - wordStart);
        if (word.size() > kMaxWordLength)
            word = {};

        bool hasParam = false;
        int64_t param = 0;
        bool negative = false;
        if (pos_ + 1 < in_.size() && in_[pos_] == '-' && IsAsciiDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        while (pos_ < in_.size() && IsAsciiDigit(in_[pos_])) {
            hasParam = true;
            // Saturate: the value only has to stay out of range, not exact.
            param = std::min<int64_t>(param * 10 + (in_[pos_] - '0'), int64_t{1} << 32);
            ++pos_;
        }
        if (negative)
            param = -param;
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;
        const int value = static_cast<int>(std::clamp<int64_t>(param, INT32_MIN, INT32_MAX));

        if (word == "bin") {
            // Raw bytes follow; they may hold braces, so they are stepped over here.
            const size_t length = hasParam && value > 0 ? static_cast<size_t>(value) : 0;
            pos_ += std::min(length, in_.size() - pos_);
            SkipFallback();
            return;
        }
        // A high surrogate waits for its low half, which comes as the next \u.
        if (word != "u")
            EmitPendingSurrogate();
        FlushText();
        if (SkipFallback() || Skipping())
            return;
        Word(word, hasParam, value);
    }

    void ReadSymbol(char c) {
        if (c == '\'') {
            // Two hex digits; a shorter escape is dropped with the digit it has.
            int byte = 0;
            int digits = 0;
            while (digits < 2 && pos_ < in_.size() && HexValue(in_[pos_]) >= 0) {
                byte = byte * 16 + HexValue(in_[pos_++]);
                ++digits;
            }
            if (SkipFallback() || digits < 2)
                return;
            EmitByte(static_cast<unsigned char>(byte));
            return;
        }
        if (SkipFallback())
            return;
        switch (c) {
            case '\\':
            case '{':
            case '}':
                EmitCodePoint(static_cast<unsigned char>(c));
                break;
            case '~':
                EmitCodePoint(0x00A0);
                break;
            case '_':
                EmitCodePoint(0x2011);
                break;
            case '*':
                FlushText();
                if (overflowDepth_ == 0)
                    State().Destination = TDestination::Skip;
                break;
            case '\r':
            case '\n':
                FlushText();
                if (!Skipping())
                    EndParagraph();
                break;
            default:  // \- (optional hyphen), \| , \: and anything unknown
                break;
        }
    }

    void Word(std::string_view word, bool hasParam, int value) {
        TGroupState& state = State();
        const bool on = !hasParam || value != 0;
        if (word == "u") {
            EmitUtf16(value < 0 ? value + 65536 : value);
            fallbackLeft_ = state.UnicodeSkip;
        } else if (word == "uc") {
            state.UnicodeSkip = std::clamp(value, 0, 16);
        } else if (word == "fonttbl") {
            state.Destination = TDestination::FontTable;
        } else if (word == "colortbl") {
            state.Destination = TDestination::ColorTable;
            ResetColor();
        } else if (IsSkippedDestination(word)) {
            state.Destination = TDestination::Skip;
        } else if (word == "deff") {
            defaultFont_ = value;
        } else if (word == "f") {
            if (state.Destination == TDestination::FontTable) {
                CommitFont(false);
                fontNumber_ = value;
            } else {
                state.Font = value;
            }
        } else if (word == "red" || word == "green" || word == "blue") {
            const uint32_t component = static_cast<uint32_t>(std::clamp(value, 0, 255));
            const int shift = word == "red" ? 0 : word == "green" ? 8 : 16;
            color_ = (color_ & ~(0xFFu << shift)) | (component << shift);
        } else if (word == "fs") {
            if (!hasParam) {
                state.SizeHalfPoints = kDefaultSizeHalfPoints;
            } else if (value > 0) {
                state.SizeHalfPoints = std::min(value, kMaxSizeHalfPoints);
            }
        } else if (word == "cf") {
            state.Color = std::max(value, 0);
        } else if (word == "b") {
            state.Bold = on;
        } else if (word == "i") {
            state.Italic = on;
        } else if (word == "ulnone") {
            state.Underline = false;
        } else if (word.starts_with("ul") && word != "ulc") {
            // \ul and its dotted, double, wavy, ... kinds are all "underlined".
            state.Underline = on;
        } else if (word == "plain") {
            const TGroupState fresh;
            state.Font = fresh.Font;
            state.SizeHalfPoints = fresh.SizeHalfPoints;
            state.Color = fresh.Color;
            state.Bold = state.Italic = state.Underline = false;
        } else if (word == "pard" || word == "ql" || word == "qj") {
            state.Align = TParagraphAlign::Left;
        } else if (word == "qc") {
            state.Align = TParagraphAlign::Center;
        } else if (word == "qr") {
            state.Align = TParagraphAlign::Right;
        } else if (word == "par") {
            EndParagraph();
        } else if (word == "line") {
            if (state.Destination == TDestination::Text)
                text_ += '\n';
        } else if (word == "tab") {
            EmitCodePoint('\t');
        } else if (const char32_t special = SpecialCharacter(word); special != 0) {
            EmitCodePoint(special);
        }
    }

    static char32_t SpecialCharacter(std::string_view word) {
        static const std::map<std::string_view, char32_t> kTable = {
            {"bullet", 0x2022},    {"emdash", 0x2014},    {"endash", 0x2013}, {"emspace", 0x2003},
            {"enspace", 0x2002},   {"qmspace", 0x2005},   {"lquote", 0x2018}, {"rquote", 0x2019},
            {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"zwj", 0x200D},    {"zwnj", 0x200C},
            {"ltrmark", 0x200E},   {"rtlmark", 0x200F},
        };
        const auto it = kTable.find(word);
        return it == kTable.end() ? 0 : it->second;
    }

    void EmitByte(unsigned char byte) {
        if (byte < 0x80) {
            EmitCodePoint(byte);
            return;
        }
        const char raw = static_cast<char>(byte);
        const std::string utf8 = Cp1256ToUtf8(std::string_view(&raw, 1));
        size_t at = 0;
        EmitCodePoint(NextCodePoint(utf8, at));
    }

    // \uN carries UTF-16 code units; pairs of surrogates make one character.
    void EmitUtf16(int unit) {
        if (unit < 0 || unit > 0xFFFF) {
            EmitCodePoint(0xFFFD);
        } else if (unit >= 0xD800 && unit <= 0xDBFF) {
            EmitPendingSurrogate();
            highSurrogate_ = static_cast<char16_t>(unit);
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (highSurrogate_ == 0) {
                EmitCodePoint(0xFFFD);
                return;
            }
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) +
                                (unit - 0xDC00);
            highSurrogate_ = 0;
            EmitCodePoint(cp);
        } else {
            EmitCodePoint(static_cast<char32_t>(unit));
        }
    }

    void EmitPendingSurrogate() {
        if (highSurrogate_ == 0)
            return;
        highSurrogate_ = 0;
        EmitCodePoint(0xFFFD);
    }

    void EmitCodePoint(char32_t cp) {
        if (highSurrogate_ != 0)
            EmitPendingSurrogate();
        if (Skipping())
            return;
        if (cp < 0x20 && cp != '\t')
            return;
        switch (State().Destination) {
            case TDestination::Text:
                AppendUtf8(text_, cp);
                break;
            case TDestination::FontTable:
                if (cp == ';') {
                    CommitFont(true);
                } else {
                    AppendUtf8(fontName_, cp);
                }
                break;
            case TDestination::ColorTable:
                if (cp == ';') {
                    colors_.push_back(color_);
                    ResetColor();
                }
                break;
            case TDestination::Skip:
                break;
        }
    }

    // A font entry ends at ";"; an entry group closed without one still counts
    // when it named a font.
    void CommitFont(bool atSemicolon) {
        const std::string_view name = Trim(fontName_);
        if (atSemicolon || !name.empty())
            fonts_[fontNumber_] = std::string(name);
        fontName_.clear();
    }

    void ResetColor() { color_ = 0; }

    TTextStyle CurrentStyle() const {
        const TGroupState& state = stack_.back();
        TTextStyle style;
        // A font number the table does not hold falls back to the \deff font.
        auto font = fonts_.find(state.Font);
        if (font == fonts_.end())
            font = fonts_.find(defaultFont_);
        if (font != fonts_.end())
            style.FontName = font->second;
        style.SizeHalfPoints = state.SizeHalfPoints;
        // The table's empty entry, conventionally the first, is "auto" and was
        // stored as black.
        if (state.Color >= 0 && static_cast<size_t>(state.Color) < colors_.size()) {
            style.Color = colors_[state.Color];
        }
        style.Bold = state.Bold;
        style.Italic = state.Italic;
        style.Underline = state.Underline;
        return style;
    }

    // Text gathers until the next control word or brace, which is the only
    // place the style can change.
    void FlushText() {
        if (text_.empty())
            return;
        TTextStyle style = CurrentStyle();
        std::vector<TTextRun>& runs = paragraph_.Runs;
        if (!runs.empty() && runs.back().Style == style) {
            runs.back().Text += text_;
        } else {
            runs.push_back(TTextRun{std::move(text_), std::move(style)});
        }
        text_.clear();
    }

    void EndParagraph() {
        if (State().Destination != TDestination::Text)
            return;
        FlushText();
        paragraph_.Align = State().Align;
        result_.Paragraphs.push_back(std::move(paragraph_));
        paragraph_ = TParagraph{};
    }

    // Text after the last \par is a paragraph only when it holds something.
    void EndParagraphAtEnd() {
        FlushText();
        if (paragraph_.Runs.empty())
            return;
        paragraph_.Align = State().Align;
        result_.Paragraphs.push_back(std::move(paragraph_));
        paragraph_ = TParagraph{};
    }

    std::string_view in_;
    size_t pos_ = 0;
    bool finished_ = false;
    // The first entry stands for "outside every group"; the document's own
    // group is the second.
    std::vector<TGroupState> stack_;
    size_t overflowDepth_ = 0;
    int fallbackLeft_ = 0;
    char16_t highSurrogate_ = 0;

    std::map<int, std::string> fonts_;
    int defaultFont_ = 0;
    int fontNumber_ = 0;
    std::string fontName_;
    std::vector<uint32_t> colors_;
    uint32_t color_ = 0;

    std::string text_;
    TParagraph paragraph_;
    TRichText result_;
};

}  // namespace

TRichText ReadRtf(std::string_view rtf) {
    while (!rtf.empty() && rtf.back() == '\0')
        rtf.remove_suffix(1);
    if (!rtf.starts_with("{\\rtf")) {
        // Control characters other than tabs and line ends are dropped, as in
        // RTF text, so the model writes and reads back the same.
        std::string plain = Cp1256ToUtf8(rtf);
        std::erase_if(plain, [](char c) {
            return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n';
        });
        return RichTextFromPlain(plain, TTextStyle{}, TParagraphAlign::Left);
    }
    return TRtfReader(rtf).Read();
}

}  // namespace vidlomar
