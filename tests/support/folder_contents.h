#pragma once
// What a folder holds, for tests that compare it before and after a change.

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fs/file_bytes.h"

namespace vidlomar::testing {

// Every file and folder below `folder`, by its path relative to it, sorted.
inline std::vector<std::string> EntriesBelow(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(std::filesystem::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every regular file below `folder` with its bytes, by its path relative to
// `base` (`folder` itself when empty).
inline std::map<std::string, std::string> FilesBelow(const std::filesystem::path& folder,
                                                     const std::filesystem::path& base = {}) {
    const std::filesystem::path& root = base.empty() ? folder : base;
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), root).string()] =
                ReadFileBytes(entry.path().string());
    }
    return files;
}

}  // namespace vidlomar::testing
