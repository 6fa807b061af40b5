#include "fs/file_bytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "errors.h"

namespace vidlomar {

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw TFileError(path, "Cannot open file");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad())
        throw TFileError(path, "Cannot read file");
    return std::move(buffer).str();
}

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
    const std::string_view pieces[] = {bytes};
    WriteFileAtomically(path, pieces);
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

void WriteFileAtomically(const std::string& path, std::span<const std::string_view> pieces) {
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw TFileError(path, std::string("Cannot create file (") + std::strerror(errno) + ")");
    bool ok = true;
    for (const std::string_view piece : pieces) {
        if (!WriteAll(fd, piece)) {
            ok = false;
            break;
        }
    }
    if (ok && ::fsync(fd) != 0)
        ok = false;
    const int savedErrno = errno;
    if (::close(fd) != 0)
        ok = false;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = ok ? errno : savedErrno;
        std::remove(temp.c_str());
        throw TFileError(path, std::string("Cannot write file (") + std::strerror(err) + ")");
    }
}

bool ReadFullyAt(int fd, uint64_t offset, std::span<uint8_t> out) {
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n =
            ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace vidlomar
