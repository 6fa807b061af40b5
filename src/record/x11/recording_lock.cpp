#include "x11/recording_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace vidlomar {

TRecordingLock::TRecordingLock(std::string path)
    : path_(path.empty() ? DefaultPath() : std::move(path)) {}

TRecordingLock::~TRecordingLock() {
    Release();
}

bool TRecordingLock::Acquire() {
    if (fd_ >= 0)
        return true;
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw TRecordingLockError("Cannot open the lock file \"" + path_ +
                                  "\": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return false;
        throw TRecordingLockError("Cannot lock \"" + path_ + "\": " + std::strerror(error));
    }
    fd_ = fd;
    return true;
}

void TRecordingLock::Release() {
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

std::string TRecordingLock::DefaultPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
        return (std::filesystem::path(runtime) / "vidlomar-watch.lock").string();
    return (std::filesystem::temp_directory_path() /
            ("vidlomar-watch-" + std::to_string(::getuid()) + ".lock"))
        .string();
}

}  // namespace vidlomar
