#pragma once
// What is at a path, for callers that only need a yes or no.

#include <filesystem>

namespace vidlomar {

// True when `path` names a regular file (following symbolic links); false for
// anything else, including a path that cannot be examined.
inline bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

// True when anything is at `path`, a broken symbolic link included; false when
// nothing is or the path cannot be examined.
inline bool PathExists(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

}  // namespace vidlomar
