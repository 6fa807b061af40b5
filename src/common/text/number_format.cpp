/*
 * Formats the rounded magnitude, groups its integer digits and adds the sign last.
 */
#include "text/number_format.h"

#include <cmath>
#include <cstdio>

namespace vidlomar {

std::string FormatGrouped(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(std::fabs(value) * scale) / scale;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*f", decimals, rounded);
    std::string text(digits);
    const size_t point = text.find('.');
    const size_t integerEnd = point == std::string::npos ? text.size() : point;
    std::string grouped;
    for (size_t i = 0; i < integerEnd; ++i) {
        // A comma goes in wherever a multiple of three digits remains: "1234567" gets them before
        // "2" and "5".
        if (i > 0 && (integerEnd - i) % 3 == 0)
            grouped += ',';
        grouped += text[i];
    }
    grouped += text.substr(integerEnd);
    // Tests the rounded value, so -0.04 with one decimal shows "0.0" without a minus.
    const bool negative = value < 0 && rounded != 0.0;
    return negative ? "-" + grouped : grouped;
}

}  // namespace vidlomar
