#pragma once
// The last part of a "/"-separated path.

#include <string>
#include <string_view>

namespace vidlomar {

// What follows the last "/"; the whole path when it has none.
inline std::string FileNameOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace vidlomar
