#pragma once
// Whether two paths name the same file, with "." and ".." steps and links
// resolved as far as the paths exist.

#include <string>

namespace vidlomar {

// False when either path is empty.
bool IsSamePath(const std::string& a, const std::string& b);

}  // namespace vidlomar
