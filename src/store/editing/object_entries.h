#pragma once
// What is typed into the number lists of the object pages, read the same way
// under any interface language: Arabic-Indic digits count as digits and the
// decimal point may be written ".", "," or the Arabic separator.

#include <optional>
#include <string>
#include <string_view>

namespace vidlomar {

// An object time (twentieths of a second) as its list shows it: "2.50".
std::string ShownSeconds(int twentieths);

// Seconds typed into a list, the number kept within `lowSeconds` ..
// `highSeconds`; empty when the text is no number.
std::optional<double> EnteredSeconds(std::string_view text, double lowSeconds, double highSeconds);

// Seconds typed into a time list as twentieths (x 20, halves to even), the
// number first kept within `lowSeconds` .. `highSeconds`. Empty when the text
// is no number: the field then keeps its value.
std::optional<int> EnteredTwentieths(std::string_view text, double lowSeconds, double highSeconds);

// The limits of the time lists.
inline constexpr double kDisplayTimeLowSeconds = 0.1;
inline constexpr double kAppearAfterLowSeconds = 0.0;
inline constexpr double kTimeHighSeconds = 600.0;

// A whole number typed into a list, kept within `low` .. `high`; `fallback`
// when the text is not a whole number.
int EnteredListNumber(std::string_view text, int low, int high, int fallback);

// The text with Arabic-Indic digits and separators written as ASCII and the
// blanks around it removed.
std::string AsciiNumberText(std::string_view text);

}  // namespace vidlomar
