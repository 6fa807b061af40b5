/*
 * Finds the shipped folder from the place of the running executable and fills the gaps in the home
 * folder from it. InstallShippedResources walks the shipped tree, meeting a folder before its
 * contents, and passes missing files to CopyWithoutReplacing, which stages the bytes beside the
 * target before giving them the final name. The check during the walk saves needless copying; the
 * link settles the case of a target that appears later. A failed copy throws, and the walk turns
 * that into an entry in Errors.
 */
#include "paths/shipped_resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "errors.h"
#include "fs/file_bytes.h"
#include "paths/home_folder.h"

namespace fs = std::filesystem;

namespace vidlomar {
namespace {

bool Exists(const fs::path& path) {
    // A path that cannot be examined has type none, not not_found, so it also counts as there and
    // is left alone.
    std::error_code ignored;
    // A dangling link counts as there: it is the user's.
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

std::string ErrorText(const std::string& what, const std::string& path, int error) {
    return what + " " + path + " (" + std::strerror(error) + ")";
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        // A write may take only part of the bytes: if 4 of 10 go out, the next round offers the 6
        // from offset 4.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// Writes a staged file beside the target and links it to the target's name:
// the link fails rather than replace a file that appeared in the meantime.
// Returns false when the target was there; throws TFileError.
bool CopyWithoutReplacing(const std::string& source, const std::string& target) {
    const std::string bytes = ReadFileBytes(source);
    std::string staged = TemporaryPathOf(target, ".tmp.XXXXXX");
    // mkstemp replaces the X's in place, so from here on staged holds the real name of the file.
    const int fd = ::mkstemp(staged.data());
    if (fd < 0)
        throw TFileError(target, ErrorText("Cannot create", "a file beside", errno));
    ::fchmod(fd, 0644);  // the user's copy is writable even if the shipped one is not
    // The data is flushed before the target name exists, so that name does not come to stand for
    // bytes still unwritten.
    const bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Kept before close and unlink, which may change errno.
    const int writeError = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(staged.c_str());
        throw TFileError(target, ErrorText("Cannot write", "a file beside", writeError));
    }
    int linked = ::link(staged.c_str(), target.c_str());
    int linkError = errno;
    if (linked != 0 && (linkError == EPERM || linkError == EOPNOTSUPP) && !Exists(target)) {
        // A file system without hard links: a rename, checked just before.
        linked = std::rename(staged.c_str(), target.c_str());
        linkError = errno;
    }
    ::unlink(staged.c_str());
    if (linked == 0)
        return true;
    if (linkError == EEXIST)
        return false;
    throw TFileError(target, ErrorText("Cannot create", "the file", linkError));
}

std::string ExecutableFolder() {
    std::error_code error;
    // The link leads to the executable itself, whatever the working directory or the name it was
    // started by.
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().string();
}

}  // namespace

std::string ShippedFolder() {
    const std::string bin = ExecutableFolder();
    if (bin.empty())
        return {};
    for (const char* relative : {VIDLOMAR_SHIPPED_FROM_BIN, VIDLOMAR_BUILD_SHIPPED_FROM_BIN}) {
        const fs::path folder = fs::path(bin) / relative;
        std::error_code ignored;
        if (fs::is_directory(folder, ignored))
            return WithTrailingSlash(folder.lexically_normal().string());
    }
    return {};
}

TShippedInstall InstallShippedResources(const std::string& shippedFolder,
                                        const std::string& homeFolder) {
    TShippedInstall result;
    const fs::path shipped(shippedFolder);
    const fs::path home(homeFolder);
    std::error_code error;
    if (shippedFolder.empty() || !fs::is_directory(shipped, error)) {
        result.Errors.push_back("The shipped resources are missing: " +
                                (shippedFolder.empty() ? std::string("no folder") : shippedFolder));
        return result;
    }
    if (!EnsureFolder(homeFolder)) {
        result.Errors.push_back("Cannot create the folder " + homeFolder);
        return result;
    }

    fs::recursive_directory_iterator it(shipped, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::directory_entry& entry = *it;
        // For "/s/sounds/a.wav" under "/s/" this is "sounds/a.wav", used both to place the copy
        // and to report it.
        const std::string relative = entry.path().lexically_relative(shipped).generic_string();
        const fs::path target = home / relative;
        std::error_code typeError;
        // Looks at the entry itself; a status that followed links would make a link pass for the
        // file or folder it points to.
        const fs::file_status status = entry.symlink_status(typeError);
        if (typeError || fs::is_symlink(status))
            continue;
        if (fs::is_directory(status)) {
            std::error_code made;
            if (!Exists(target))
                fs::create_directory(target, made);
            // This check follows links, so a user's link to a folder is accepted and filled, while
            // a plain file or a dangling link of that name is an error.
            if (made || !fs::is_directory(target, made)) {
                // Nothing below it can be placed; the rest still is.
                result.Errors.push_back("Cannot create the folder " + target.string());
                it.disable_recursion_pending();
            }
            continue;
        }
        if (!fs::is_regular_file(status) || Exists(target))
            continue;
        // Caught for each file, so that one failure does not end the walk.
        try {
            if (CopyWithoutReplacing(entry.path().string(), target.string()))
                result.Copied.push_back(relative);
        } catch (const std::exception& failure) {
            result.Errors.push_back(failure.what());
        }
    }
    // An error while opening or advancing the iterator ends the loop; files copied before it stay
    // in Copied.
    if (error)
        result.Errors.push_back(ErrorText("Cannot list", shippedFolder, error.value()));
    return result;
}

}  // namespace vidlomar
