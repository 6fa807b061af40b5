#pragma once
// Numbers as the status texts show them: digits grouped by three with ",",
// then "." and a fixed number of decimals ("###,###,##0.0" for one decimal).

#include <string>

namespace vidlomar {

// Rounds half away from zero, as the number pattern does.
std::string FormatGrouped(double value, int decimals);

}  // namespace vidlomar
