/*
 * Works out how long a caption stays on screen from the length of its text, and cleans up what the
 * user types into time and name fields. SanitiseTimeEntry first filters the characters the kind of
 * entry allows; for the time kinds it then parses the rest and holds it within that kind's limits.
 */
#include "editing/caption_timing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "projectlist/project_rename.h"

namespace vidlomar {
namespace {

size_t CodePoints(std::string_view text) {
    size_t count = 0;
    for (const char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter
        // counts once.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

std::optional<double> NumberOf(std::string text) {
    // from_chars knows only the point as decimal sign, so "1,5" is read as 1.5.
    std::replace(text.begin(), text.end(), ',', '.');
    if (text.empty() || std::count(text.begin(), text.end(), '.') > 1 || text == ".")
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up; a number followed by anything else is refused.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

int CaptionAutoTiming(std::string_view plainText, int captionSpeed) {
    // nearbyint rounds halves to even in the default rounding mode.
    const double perSecond = std::max(1.0, std::nearbyint(captionSpeed / 4.1));
    return static_cast<int>(
        std::nearbyint(static_cast<double>(CodePoints(plainText)) / perSecond * 20));
}

TSanitisedEntry SanitiseTimeEntry(std::string_view text, TTimeEntryKind kind) {
    if (text == "Static")
        return {std::string(text), false};
    TSanitisedEntry result;
    const auto keep = [&](auto allowed) {
        for (const char c : text) {
            if (allowed(c))
                result.Text += c;
        }
        result.Removed = result.Text.size() != text.size();
    };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    switch (kind) {
        case TTimeEntryKind::Digits:
            keep(digit);
            return result;
        case TTimeEntryKind::FileName:
            keep([](char c) {
                return static_cast<unsigned char>(c) >= 0x20 &&
                       kInvalidNameCharacters.find(c) == std::string_view::npos;
            });
            return result;
        case TTimeEntryKind::Seconds:
        case TTimeEntryKind::Delay:
        case TTimeEntryKind::Short:
            break;
    }
    keep([&](char c) { return digit(c) || c == ',' || c == '.'; });
    // For the time kinds the dropped characters are not reported, unlike for digits and file
    // names.
    result.Removed = false;
    const std::optional<double> number = NumberOf(result.Text);
    // Text with no readable number, such as "abc" or "1.2.3", becomes "2".
    if (!number) {
        result.Text = "2";
        return result;
    }
    // Delay runs from 0 to 600, Seconds from 0.1 to 600 and Short from 0.1 to 60. A value within
    // the limits keeps its typed form, so "1,5" keeps its comma, while "700" as Seconds becomes
    // "600".
    const double low = kind == TTimeEntryKind::Delay ? 0.0 : 0.1;
    const double high = kind == TTimeEntryKind::Short ? 60.0 : 600.0;
    if (*number < low)
        result.Text = kind == TTimeEntryKind::Delay ? "0" : "0.1";
    else if (*number > high)
        result.Text = kind == TTimeEntryKind::Short ? "60" : "600";
    return result;
}

}  // namespace vidlomar
