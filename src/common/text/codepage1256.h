#pragma once
// Conversion between the program's UTF-8 text and the 8-bit code page 1256 that
// its files and movies use.

#include <string>
#include <string_view>

namespace vidlomar {

// Every byte of code page 1256 maps to a character, so decoding never fails.
std::string Cp1256ToUtf8(std::string_view bytes);

// A character the code page cannot hold becomes "?"; `lostCharacters`, when
// given, is set true if that happened. Invalid UTF-8 bytes count as lost.
std::string Utf8ToCp1256(std::string_view utf8, bool* lostCharacters = nullptr);

// The code page byte of one Unicode code point, or -1 when it has none.
int Cp1256ByteOf(char32_t codePoint);

// Decodes one UTF-8 sequence at `pos`, advancing it; returns U+FFFD for a bad
// sequence (advancing one byte).
char32_t NextCodePoint(std::string_view utf8, size_t& pos);
void AppendUtf8(std::string& out, char32_t codePoint);
size_t CodePointCount(std::string_view utf8);
// The first `count` code points of `utf8`.
std::string Utf8Prefix(std::string_view utf8, size_t count);

}  // namespace vidlomar
