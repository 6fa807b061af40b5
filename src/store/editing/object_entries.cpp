/*
 * Reads numbers typed into lists and formats times for display. AsciiNumberText first brings the
 * text to plain ASCII, and both EnteredSeconds and EnteredListNumber parse its result and clamp it
 * to their limits. EnteredTwentieths builds on EnteredSeconds and converts to the stored unit.
 */
#include "editing/object_entries.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "helpers.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

// UTF-8 of U+0660..U+0669 (Arabic-Indic) and U+06F0..U+06F9 (Eastern) digits.
bool ArabicDigit(std::string_view text, size_t at, char& digit) {
    // Each of these digits takes two bytes, so a lone last byte cannot be one. `digit` is set only
    // when the result is true.
    if (at + 1 >= text.size())
        return false;
    const auto lead = static_cast<unsigned char>(text[at]);
    const auto next = static_cast<unsigned char>(text[at + 1]);
    if (lead == 0xD9 && next >= 0xA0 && next <= 0xA9) {
        digit = static_cast<char>('0' + (next - 0xA0));
        return true;
    }
    if (lead == 0xDB && next >= 0xB0 && next <= 0xB9) {
        digit = static_cast<char>('0' + (next - 0xB0));
        return true;
    }
    return false;
}

}  // namespace

std::string AsciiNumberText(std::string_view text) {
    std::string ascii;
    // Each branch that matches a longer sequence skips its extra bytes itself, and the loop step
    // skips the last one. Other bytes are copied unchanged.
    for (size_t i = 0; i < text.size(); ++i) {
        char digit = 0;
        if (ArabicDigit(text, i, digit)) {
            ascii += digit;
            ++i;
        } else if (text.substr(i, 2) == "\xD9\xAB") {  // U+066B decimal separator
            ascii += '.';
            ++i;
        } else if (text.substr(i, 2) == "\xD9\xAC") {  // U+066C thousands separator
            ascii += ',';
            ++i;
        } else if (text.substr(i, 3) == "\xE2\x88\x92") {  // U+2212 minus sign
            ascii += '-';
            i += 2;
        } else {
            ascii += text[i];
        }
    }
    return std::string(Trim(ascii));
}

std::string ShownSeconds(int twentieths) {
    char text[32];
    // There are 20 units to a second, so 50 is shown as "2.50" and 1 as "0.05".
    std::snprintf(text, sizeof text, "%.2f", twentieths / 20.0);
    return text;
}

std::optional<double> EnteredSeconds(std::string_view text, double lowSeconds, double highSeconds) {
    std::string number = AsciiNumberText(text);
    // A comma is a decimal point here, not a thousands separator: "1,5" is 1.5, and "1,234.5"
    // fails the check for a second point.
    std::replace(number.begin(), number.end(), ',', '.');
    if (number.empty() || number.front() == '+' ||
        std::count(number.begin(), number.end(), '.') > 1)
        return std::nullopt;
    double seconds = 0;
    const char* end = number.data() + number.size();
    const auto [stop, error] =
        std::from_chars(number.data(), end, seconds, std::chars_format::fixed);
    // Parsing must use up the whole text. The fixed format knows no exponent, so "1e3" stops at
    // the "e" and is refused, as is "5s".
    if (stop != end || (error != std::errc() && error != std::errc::result_out_of_range) ||
        number == "." || number == "-.")
        return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double: only the side matters.
        const std::string whole = number.substr(0, number.find('.'));
        // A non-zero digit before the point means the number was too large, and its sign picks the
        // limit. Otherwise it was a tiny fraction and counts as 0, which the clamp may still raise
        // to the lower limit.
        const bool large = whole.find_first_of("123456789") != std::string::npos;
        seconds = !large ? 0.0 : number.front() == '-' ? lowSeconds : highSeconds;
    }
    return std::clamp(seconds, lowSeconds, highSeconds);
}

std::optional<int> EnteredTwentieths(std::string_view text, double lowSeconds, double highSeconds) {
    const std::optional<double> seconds = EnteredSeconds(text, lowSeconds, highSeconds);
    if (!seconds)
        return std::nullopt;
    // With limits of 0 and 600, "0.125" gives 2.5 twentieths, which rounds to 2. Clamping has
    // already happened in seconds, which bounds the product.
    return RoundHalfEven(*seconds * 20);
}

int EnteredListNumber(std::string_view text, int low, int high, int fallback) {
    const std::string number = AsciiNumberText(text);
    bool digits = !number.empty();
    // A minus sign counts only in front of at least one more character, so "-" alone and "2.5"
    // both give the fallback instead of a shortened number.
    for (size_t i = 0; i < number.size(); ++i)
        digits = digits && (std::isdigit(static_cast<unsigned char>(number[i])) ||
                            (i == 0 && number[i] == '-' && number.size() > 1));
    if (!digits)
        return fallback;
    // A number too long for an int is beyond every list's range.
    const auto value = ParseIntegerText(number);
    // The text is known to be digits at this point, so a failed parse is taken as overflow and the
    // sign picks the limit.
    if (!value)
        return number.front() == '-' ? low : high;
    return std::clamp(*value, low, high);
}

}  // namespace vidlomar
