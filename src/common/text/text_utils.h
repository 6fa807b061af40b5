#pragma once
// Small text helpers shared by the file readers. Letter case is ASCII only: the
// words compared (keys, extensions, modes) are Latin.

#include <optional>
#include <string>
#include <string_view>

namespace vidlomar {

std::string_view Trim(std::string_view text);
std::string ToUpperAscii(std::string_view text);
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);

// An integer as the system's conversion reads it: optional sign, decimal digits
// or "$"/"0x" followed by hexadecimal digits, surrounding blanks allowed. Empty
// when the text is not such a number or does not fit in 32 bits.
std::optional<int> ParseIntegerText(std::string_view text);

}  // namespace vidlomar
