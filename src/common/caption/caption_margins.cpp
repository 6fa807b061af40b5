/*
 * Converts between the text of a margin file and TCaptionMargins, and derives that file's name
 * from the bitmap's. The parser first collects the raw text found for the known names and converts
 * it afterwards, so a missing value and a malformed one give different errors. Both directions go
 * through kNames.
 */
#include "caption/caption_margins.h"

#include <algorithm>
#include <array>
#include <optional>

#include "errors.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

// The order is the link to the struct: indexes 0 to 3 mean Left, Right, Top, Bottom in both
// functions below.
constexpr std::array<std::string_view, 4> kNames = {"Left Margin", "Right Margin", "Top Margin",
                                                    "Bottom Margin"};

}  // namespace

std::string MarginFileOf(std::string_view styleImage) {
    // "S3.bmp" has 6 characters, keeps 2 and gives "S3.sqm"; a name shorter than four characters
    // gives just ".sqm".
    const size_t keep = styleImage.size() >= 4 ? styleImage.size() - 4 : 0;
    return std::string(styleImage.substr(0, keep)) + ".sqm";
}

TCaptionMargins ParseCaptionMargins(std::string_view text) {
    std::array<std::optional<std::string>, 4> values;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // A CR LF pair yields an extra empty line, dropped for having no '='. At the end of the
        // text start becomes size + 1, which ends the loop.
        start = end + 1;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view name = Trim(line.substr(0, equals));
        for (size_t i = 0; i < kNames.size(); ++i) {
            // The first line with a given name wins; later duplicates are ignored.
            if (!values[i] && EqualsIgnoreCase(name, kNames[i]))
                values[i] = std::string(Trim(line.substr(equals + 1)));
        }
    }
    std::array<int, 4> margins{};
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (!values[i])
            throw TConvertError("no value \"" + std::string(kNames[i]) + "\"");
        const std::optional<int> number = ParseIntegerText(*values[i]);
        if (!number) {
            throw TConvertError("\"" + std::string(kNames[i]) + "\" is not an integer: '" +
                                *values[i] + "'");
        }
        margins[i] = std::clamp(*number, 0, kMaxCaptionMarginPx);
    }
    return {.Left = margins[0], .Right = margins[1], .Top = margins[2], .Bottom = margins[3]};
}

std::string CaptionMarginsText(const TCaptionMargins& margins) {
    const std::array<int, 4> values = {margins.Left, margins.Right, margins.Top, margins.Bottom};
    std::string text;
    for (size_t i = 0; i < kNames.size(); ++i)
        text += std::string(kNames[i]) + "=" + std::to_string(values[i]) + "\r\n";
    return text;
}

}  // namespace vidlomar
