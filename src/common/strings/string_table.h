#pragma once
// The interface texts, by key. The table is built into the program from
// resources/strings/arabic.txt.

#include <string>
#include <string_view>

namespace vidlomar {

// The text of `key`; a missing key gives the key itself, so a gap shows up
// on screen instead of an empty label.
const std::string& Str(std::string_view key);

}  // namespace vidlomar
