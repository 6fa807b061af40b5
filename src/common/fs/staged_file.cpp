/*
 * Stages a file's new contents in the target's folder and renames them into place on Commit. The
 * constructor does the steps likely to fail, such as creating, writing and flushing, so little but
 * the rename remains for later. The destructor discards whatever was not committed.
 */
#include "fs/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "errors.h"
#include "fs/file_bytes.h"

namespace vidlomar {
namespace {

std::string ErrorText(const char* what, int error) {
    return std::string(what) + " (" + std::strerror(error) + ")";
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename itself is only durable once the folder is flushed too.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Not an error for the caller: the rename has already happened by then.
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

TStagedFile::TStagedFile(std::string targetPath, std::string_view bytes)
    : target_(std::move(targetPath)) {
    std::string pattern = TemporaryPathOf(target_, ".tmp.XXXXXX");
    // mkstemp replaces the X characters in pattern with the name it chose, so staged_ can only be
    // set afterwards.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw TFileError(target_, ErrorText("Cannot create file", errno));
    staged_ = pattern;
    ::fchmod(fd, 0644);
    size_t written = 0;
    int error = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        written += static_cast<size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    // Keeps the first error; close must run in either case.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        // The destructor does not run when the constructor throws, so the file is removed here.
        std::remove(staged_.c_str());
        throw TFileError(target_, ErrorText("Cannot write file", error));
    }
}

TStagedFile::~TStagedFile() {
    if (!committed_)
        std::remove(staged_.c_str());
}

void TStagedFile::Commit() {
    if (committed_)
        return;
    // On failure committed_ stays false, so Commit can be tried again and the destructor still
    // cleans up.
    if (std::rename(staged_.c_str(), target_.c_str()) != 0)
        throw TFileError(target_, ErrorText("Cannot replace file", errno));
    committed_ = true;
    SyncFolder(FolderOf(target_));
}

}  // namespace vidlomar
