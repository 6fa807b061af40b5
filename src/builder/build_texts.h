#pragma once
// The texts a build shows, from the string table, with their place holders
// filled in.

#include <string>
#include <string_view>

namespace vidlomar {

// The string-table text of `key` with its first "%s" or "%d" replaced.
std::string BuildText(std::string_view key, std::string_view value);
std::string BuildText(std::string_view key, int value);
// With its first "%d" replaced by `number`, then its first "%s" by `text`.
std::string BuildText(std::string_view key, int number, std::string_view text);

}  // namespace vidlomar
