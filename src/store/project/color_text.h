#pragma once
// Colours as the project file writes them as text: a colour name of the old
// system ("clBlack", "clNavy", ...) or "$" followed by hexadecimal BBGGRR.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vidlomar {

// 0x00BBGGRR; empty for unknown names and for the old system's colours of the
// desktop scheme (values with a high byte), which have no fixed value.
std::optional<uint32_t> ParseColorText(std::string_view text);
// "$BBGGRR", six digits.
std::string ColorText(uint32_t color);

}  // namespace vidlomar
