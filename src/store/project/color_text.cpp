/*
 * Translates colour text to 0x00BBGGRR numbers and back. Names are tried before numbers, and
 * ColorText writes digits only, so "clNavy" read and written again becomes "$800000".
 */
#include "project/color_text.h"

#include <array>
#include <cstdio>

#include "text/text_utils.h"

namespace vidlomar {
namespace {

struct TNamedColor {
    std::string_view name;
    uint32_t color;
};

// Red is the low byte, so clRed is 0x0000FF.
constexpr std::array<TNamedColor, 22> kNamedColors = {{
    {"clBlack", 0x000000},      {"clMaroon", 0x000080},  {"clGreen", 0x008000},
    {"clOlive", 0x008080},      {"clNavy", 0x800000},    {"clPurple", 0x800080},
    {"clTeal", 0x808000},       {"clGray", 0x808080},    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},        {"clLime", 0x00FF00},    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},      {"clLtGray", 0xC0C0C0},  {"clDkGray", 0x808080},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
}};

}  // namespace

std::optional<uint32_t> ParseColorText(std::string_view text) {
    text = Trim(text);
    for (const TNamedColor& named : kNamedColors) {
        if (EqualsIgnoreCase(named.name, text))
            return named.color;
    }
    const auto value = ParseIntegerText(text);
    // Tested before the cast, which would turn a negative number into a large unsigned one.
    if (!value || *value < 0 || *value > 0xFFFFFF)
        return std::nullopt;
    return static_cast<uint32_t>(*value);
}

std::string ColorText(uint32_t color) {
    char text[16];
    // The mask drops the high byte and so holds the text to six digits: 0x01FF0000 gives
    // "$FF0000".
    std::snprintf(text, sizeof text, "$%06X", static_cast<unsigned>(color & 0xFFFFFFu));
    return text;
}

}  // namespace vidlomar
