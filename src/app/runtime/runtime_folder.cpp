/*
 * Finds or makes a private folder under a given path, then publishes it in the environment for Qt.
 * Every failure is reported through the return value, not by an exception or a message.
 */
#include "runtime/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace vidlomar {

std::optional<std::filesystem::path> PrivateRuntimeFolder(const std::filesystem::path& tempFolder) {
    const std::filesystem::path folder =
        tempFolder / ("vidlomar-runtime-" + std::to_string(::geteuid()));
    // EEXIST is let through so that a folder left by an earlier run passes the same checks as a
    // new one.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    // lstat: a link planted at the name is refused, not followed.
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid()) {
        return std::nullopt;
    }
    if ((status.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0)
        return std::nullopt;
    return folder;
}

bool UsePrivateRuntimeFolderWhenUnset() {
    const char* current = std::getenv("XDG_RUNTIME_DIR");
    if (current && *current)
        return false;
    // With an error_code a missing temporary folder does not throw; the variable is then left as
    // it was.
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error)
        return false;
    const auto folder = PrivateRuntimeFolder(temp);
    return folder && ::setenv("XDG_RUNTIME_DIR", folder->c_str(), 1) == 0;
}

}  // namespace vidlomar
