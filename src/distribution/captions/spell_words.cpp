/*
 * Cuts UTF-8 caption text into spans of Latin or Arabic letters and extracts the sentence around
 * such a span. WordsOf first decodes the whole text into characters with a byte range and a kind,
 * then scans those, so that it can look one character ahead. SentenceAround decodes the text anew
 * and needs a span that lies within it, as those from WordsOf do. Offsets and lengths are bytes,
 * not characters.
 */
#include "captions/spell_words.h"

#include <optional>

#include "text/codepage1256.h"

namespace vidlomar {
namespace {

enum class TCharKind { Other, LatinLetter, ArabicLetter, ArabicMark, Joiner };

TCharKind KindOf(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return TCharKind::LatinLetter;
    // The two codes left out are the multiplication and division signs, which sit among the
    // accented letters.
    if ((c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x1E00 && c <= 0x1EFF))
        return TCharKind::LatinLetter;
    if (c == '\'' || c == 0x2019 || c == '-')
        return TCharKind::Joiner;
    // Harakat, Quranic marks, superscript alef; tatweel joins letters too.
    if ((c >= 0x610 && c <= 0x61A) || (c >= 0x64B && c <= 0x65F) || c == 0x670 ||
        (c >= 0x6D6 && c <= 0x6ED) || c == 0x640)
        return TCharKind::ArabicMark;
    if ((c >= 0x620 && c <= 0x63F) || (c >= 0x641 && c <= 0x64A) || (c >= 0x671 && c <= 0x6D3) ||
        c == 0x6D5 || (c >= 0x6EE && c <= 0x6EF) || (c >= 0x6FA && c <= 0x6FF) ||
        (c >= 0x750 && c <= 0x77F) || (c >= 0xFB50 && c <= 0xFDFF && c != 0xFD3E && c != 0xFD3F) ||
        (c >= 0xFE70 && c <= 0xFEFC))
        return TCharKind::ArabicLetter;
    return TCharKind::Other;
}

struct TChar {
    size_t offset;
    size_t end;
    TCharKind kind;
};

bool EndsSentence(char32_t c) {
    return c == '.' || c == '!' || c == '?' || c == 0x61F || c == '\r' || c == '\n' || c == 0x6D4;
}

}  // namespace

std::vector<TWordSpan> WordsOf(std::string_view utf8) {
    std::vector<TChar> chars;
    for (size_t pos = 0; pos < utf8.size();) {
        const size_t start = pos;
        const char32_t c = NextCodePoint(utf8, pos);
        chars.push_back({start, pos, KindOf(c)});
    }
    std::vector<TWordSpan> words;
    size_t i = 0;
    while (i < chars.size()) {
        const TCharKind kind = chars[i].kind;
        // A mark or joiner cannot start a word, so without a letter before it it is skipped like
        // punctuation.
        if (kind != TCharKind::LatinLetter && kind != TCharKind::ArabicLetter) {
            ++i;
            continue;
        }
        const bool latin = kind == TCharKind::LatinLetter;
        size_t last = i;  // the last letter (or mark) of the word
        size_t j = i + 1;
        // `last` moves only on a letter or mark, while `j` may step over a joiner. In "don't" a
        // letter follows the apostrophe, so the span is 5 bytes; "rock-" gives 4, and "a--b" gives
        // two words.
        while (j < chars.size()) {
            const TCharKind next = chars[j].kind;
            if (latin && next == TCharKind::LatinLetter) {
                last = j++;
            } else if (latin && next == TCharKind::Joiner && j + 1 < chars.size() &&
                       chars[j + 1].kind == TCharKind::LatinLetter) {
                j += 1;  // the joiner belongs to the word when a letter follows
            } else if (!latin &&
                       (next == TCharKind::ArabicLetter || next == TCharKind::ArabicMark)) {
                last = j++;
            } else {
                break;
            }
        }
        words.push_back({.Offset = chars[i].offset,
                         .Length = chars[last].end - chars[i].offset,
                         .Script = latin ? TWordScript::Latin : TWordScript::Arabic});
        i = last + 1;
    }
    return words;
}

std::string SentenceAround(std::string_view utf8, size_t offset, size_t length,
                           size_t& wordOffset) {
    size_t start = 0;
    size_t end = utf8.size();
    for (size_t pos = 0; pos < utf8.size();) {
        const size_t at = pos;
        const char32_t c = NextCodePoint(utf8, pos);
        if (!EndsSentence(c))
            continue;
        // A sentence end inside the span matches neither branch. In "Hi. Teh cat!" with offset 4
        // and length 3, the full stop moves `start` to 3 and the exclamation mark at 11 sets `end`
        // to 12.
        if (pos <= offset) {
            start = pos;
        } else if (at >= offset + length) {
            end = c == '\r' || c == '\n' ? at : pos;
            break;
        }
    }
    // Trimming stops at the word's own edges, so the subtraction for `wordOffset` cannot wrap.
    while (start < offset && (utf8[start] == ' ' || utf8[start] == '\t'))
        ++start;
    while (end > offset + length && (utf8[end - 1] == ' ' || utf8[end - 1] == '\t'))
        --end;
    wordOffset = offset - start;
    return std::string(utf8.substr(start, end - start));
}

}  // namespace vidlomar
