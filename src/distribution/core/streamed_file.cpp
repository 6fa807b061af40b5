/*
 * Collects bytes in a uniquely named temporary file, which Commit syncs, closes and renames over
 * the target, while committed_ tells the destructor whether that file must still be removed.
 */
#include "core/streamed_file.h"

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

}  // namespace

TStreamedFile::TStreamedFile(std::string targetPath) : target_(std::move(targetPath)) {
    std::string pattern = TemporaryPathOf(target_, ".tmp.XXXXXX");
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0)
        throw TFileError(target_, ErrorText("Cannot create file", errno));
    // mkstemp has replaced the X's with the name it chose; it creates the file for its owner
    // alone, hence the wider mode set next.
    staged_ = pattern;
    ::fchmod(fd_, 0644);
}

TStreamedFile::~TStreamedFile() {
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_)
        std::remove(staged_.c_str());
}

void TStreamedFile::Write(std::string_view bytes) {
    if (fd_ < 0 || !WriteAll(fd_, bytes))
        throw TFileError(target_, ErrorText("Cannot write file", errno));
}

void TStreamedFile::Commit() {
    if (committed_)
        return;
    int error = 0;
    if (::fsync(fd_) != 0)
        error = errno;
    if (::close(fd_) != 0 && error == 0)
        error = errno;
    // Cleared before either throw below, so the destructor won't close the descriptor a second
    // time.
    fd_ = -1;
    if (error != 0)
        throw TFileError(target_, ErrorText("Cannot write file", error));
    if (std::rename(staged_.c_str(), target_.c_str()) != 0)
        throw TFileError(target_, ErrorText("Cannot replace file", errno));
    committed_ = true;
}

}  // namespace vidlomar
