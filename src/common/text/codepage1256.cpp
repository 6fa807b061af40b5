// The table is written out here rather than taken from iconv: iconv stops at the
// first character it cannot convert, and the files need a "?" per lost character.
#include "text/codepage1256.h"

#include <array>
#include <unordered_map>

namespace vidlomar {
namespace {

// The characters of bytes 0x80 to 0xFF, indexed by byte minus 0x80: byte 0xC7 is entry 71, U+0627.
// Position is the mapping, so moving an entry changes both decoding and the reverse table built
// from it.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0679, 0x2039,
    0x0152, 0x0686, 0x0698, 0x0688, 0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x06A9, 0x2122, 0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA, 0x00A0, 0x060C, 0x00A2, 0x00A3,
    0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x061B, 0x00BB,
    0x00BC, 0x00BD, 0x00BE, 0x061F, 0x06C1, 0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627,
    0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E, 0x062F, 0x0630, 0x0631, 0x0632, 0x0633,
    0x0634, 0x0635, 0x0636, 0x00D7, 0x0637, 0x0638, 0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643,
    0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB,
    0x0649, 0x064A, 0x00EE, 0x00EF, 0x064B, 0x064C, 0x064D, 0x064E, 0x00F4, 0x064F, 0x0650, 0x00F7,
    0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2,
};

// Built on the first call and shared from then on. It holds only the high half, because
// Cp1256ByteOf answers ASCII before it looks here.
const std::unordered_map<char32_t, unsigned char>& ReverseTable() {
    static const auto table = [] {
        std::unordered_map<char32_t, unsigned char> map;
        for (size_t i = 0; i < kHighHalf.size(); ++i) {
            map.emplace(kHighHalf[i], static_cast<unsigned char>(0x80 + i));
        }
        return map;
    }();
    return table;
}

}  // namespace

// The caller must make sure that pos is inside the text, since the lead byte is read unchecked.
// Each path advances pos by at least one, which is what ends the loops built on it. Example: D8 A7
// gives 0x18 from the lead, then (0x18 << 6) | 0x27 = U+0627.
char32_t NextCodePoint(std::string_view s, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    int length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text gives up only its lead byte. The bytes left over
    // are then decoded one by one, so a final E2 82 yields U+FFFD twice.
    if (pos + length > s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            // Skips the lead alone so that the byte that broke the sequence is read afresh: C3 41
            // gives U+FFFD and then "A", not a swallowed letter.
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    pos += length;
    return cp;
}

// Picks the shortest form for the value and spreads its bits six at a time over the trailing
// bytes: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t CodePointCount(std::string_view utf8) {
    size_t count = 0;
    // Counts decoding steps, so a malformed byte adds one and a combining mark counts apart from
    // its letter.
    for (size_t pos = 0; pos < utf8.size(); ++count)
        NextCodePoint(utf8, pos);
    return count;
}

std::string Utf8Prefix(std::string_view utf8, size_t count) {
    size_t pos = 0;
    // Stops on a decoding boundary, so a well-formed character is never split. A count beyond the
    // end returns the whole text.
    for (size_t i = 0; i < count && pos < utf8.size(); ++i)
        NextCodePoint(utf8, pos);
    return std::string(utf8.substr(0, pos));
}

std::string Cp1256ToUtf8(std::string_view bytes) {
    std::string out;
    // An estimate only: ASCII needs one byte, the Arabic letters two, and entries such as U+20AC
    // three.
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            AppendUtf8(out, kHighHalf[b - 0x80]);
        }
    }
    return out;
}

int Cp1256ByteOf(char32_t cp) {
    if (cp < 0x80)
        return static_cast<int>(cp);
    const auto& table = ReverseTable();
    const auto it = table.find(cp);
    return it == table.end() ? -1 : it->second;
}

std::string Utf8ToCp1256(std::string_view utf8, bool* lostCharacters) {
    std::string out;
    out.reserve(utf8.size());
    bool lost = false;
    for (size_t pos = 0; pos < utf8.size();) {
        // A bad sequence arrives here as U+FFFD, which the table does not contain, so it takes the
        // same "?" path as a character without a byte.
        const int b = Cp1256ByteOf(NextCodePoint(utf8, pos));
        if (b < 0) {
            out += '?';
            lost = true;
        } else {
            out += static_cast<char>(b);
        }
    }
    // Written on success too, so the caller need not clear it first. A "?" already in the input
    // does not count as a loss.
    if (lostCharacters)
        *lostCharacters = lost;
    return out;
}

}  // namespace vidlomar
