/*
 * Compares paths after resolving both against the current directory and the disk, so an answer
 * holds only for the moment of the call.
 */
#include "paths/same_path.h"

#include <algorithm>
#include <system_error>

namespace vidlomar {

std::filesystem::path ResolvedPath(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        absolute = path;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    resolved = (error ? absolute : resolved).lexically_normal();
    // A trailing "/" leaves an empty last component, which would make "/a/b/" differ from "/a/b".
    // The root has no relative part and stays as it is.
    if (!resolved.has_filename() && resolved.has_relative_path())
        resolved = resolved.parent_path();
    return resolved;
}

bool IsSamePath(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty())
        return false;
    return ResolvedPath(a) == ResolvedPath(b);
}

bool IsInsideFolder(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty())
        return false;
    const std::filesystem::path inner = ResolvedPath(path);
    const std::filesystem::path outer = ResolvedPath(folder);
    // Whole components are compared, so "/a/bc" is not inside "/a/b"; the folder must be used up
    // before the first difference.
    return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first ==
           outer.end();
}

}  // namespace vidlomar
