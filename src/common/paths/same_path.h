#pragma once
// Whether two paths name the same file, with "." and ".." steps and links
// resolved as far as the paths exist.

#include <filesystem>
#include <string>

namespace vidlomar {

// The absolute path with links, "." and ".." resolved as far as it exists,
// and the rest laid out lexically; without a trailing "/".
std::filesystem::path ResolvedPath(const std::string& path);

// False when either path is empty.
bool IsSamePath(const std::string& a, const std::string& b);

// Whether `path` is `folder` itself or lies anywhere under it. False when
// either is empty.
bool IsInsideFolder(const std::string& path, const std::string& folder);

}  // namespace vidlomar
