/*
 * Reads regular files through one checked descriptor and replaces files by writing a temporary
 * neighbour, flushing it and renaming it over the target. The temporary name carries the writer's
 * process id, which is how RemoveStaleTemporaryFiles later recognises leftovers of processes that
 * have ended. Writer and cleaner both build names from TemporaryStem, so they must keep agreeing
 * on it and on the ".tmp" that follows. WriteAll and ReadFullyAt offer the same retry loops for
 * descriptors opened elsewhere.
 */
#include "fs/file_bytes.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <utility>

#include "errors.h"

namespace vidlomar {

namespace {

// What a path that is not a regular file is, for the message.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "Is a folder, not a file";
    if (S_ISFIFO(mode))
        return "Is a named pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "Is a device, not a file";
    if (S_ISSOCK(mode))
        return "Is a socket, not a file";
    return "Not a regular file";
}

// The longest name a file system here takes, in bytes.
constexpr size_t kMaxNameBytes = 255;
// The longest suffix TemporaryPathOf leaves room for: ".tmp" and a pid.
constexpr size_t kMaxSuffixBytes = 14;

// FNV-1a: a short, stable stand-in for the cut part of a long name.
uint32_t NameHash(std::string_view name) {
    // The hash becomes part of file names on disk, so changing it would keep the cleanup from
    // finding leftovers of long names written earlier.
    uint32_t hash = 2166136261u;
    for (const char c : name)
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash;
}

// The folder part of `path` with its slash, and the file name.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// What temporary names of the file `name` start with.
std::string TemporaryStem(const std::string& name) {
    // Names of up to 241 bytes (255 - 14) are used whole.
    if (name.size() + kMaxSuffixBytes <= kMaxNameBytes)
        return name;
    char hash[16];
    std::snprintf(hash, sizeof hash, "~%08x", NameHash(name));
    // 255 - 14 - 9 leaves 232 bytes of the name, the 9 being "~" and eight hex digits.
    size_t keep = kMaxNameBytes - kMaxSuffixBytes - std::strlen(hash);
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If the first byte to be cut is one,
    // the cut moves back to the start of that character.
    while (keep > 0 && (static_cast<uint8_t>(name[keep]) & 0xC0) == 0x80)
        --keep;  // not inside a UTF-8 character
    return name.substr(0, keep) + hash;
}

}  // namespace

std::string TemporaryPathOf(const std::string& path, std::string_view suffix) {
    const auto [folder, name] = SplitPath(path);
    return folder + TemporaryStem(name) + std::string(suffix);
}

void RemoveStaleTemporaryFiles(const std::string& path) {
    const auto [folder, name] = SplitPath(path);
    const std::string prefix = TemporaryStem(name) + ".tmp";
    // A path without a slash has an empty folder part, which opendir needs spelled as ".".
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view entryName = entry->d_name;
        if (!entryName.starts_with(prefix))
            continue;
        const std::string_view digits = entryName.substr(prefix.size());
        long pid = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        // Accepts only what std::to_string of a process id can produce: digits to the end of the
        // name and no leading zero. Zero and negative numbers must not reach kill, where they
        // address process groups. This process's own file may still be in use.
        if (digits.empty() || digits.front() == '0' || error != std::errc() ||
            end != digits.data() + digits.size() || pid <= 0 || pid == ::getpid()) {
            continue;
        }
        // Signal 0 sends nothing and only tests whether the process exists. Only ESRCH proves it
        // gone; EPERM, for example, means that it runs under another user, so its file stays.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            ::unlink((folder + std::string(entryName)).c_str());
    }
    ::closedir(dir);
}

TReadableFile::TReadableFile(const std::string& path) : path_(path) {
    // Without O_NONBLOCK, opening a named pipe that has no writer would wait here before its type
    // could be checked.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        throw TFileError(path, std::string("Cannot open file (") + std::strerror(errno) + ")");
    struct stat status {};
    // Examines the open descriptor, not the path, so the type and size belong to the very file
    // that is read later.
    if (::fstat(fd_, &status) != 0) {
        // Saved because close may change errno. The close is needed as the destructor does not run
        // for an object whose constructor throws.
        const int err = errno;
        ::close(fd_);
        throw TFileError(path, std::string("Cannot read file (") + std::strerror(err) + ")");
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd_);
        throw TFileError(path, KindOf(status.st_mode));
    }
    size_ = static_cast<uint64_t>(status.st_size);
}

TReadableFile::~TReadableFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::string TReadableFile::Read(uint64_t offset, uint64_t count) const {
    if (offset >= size_)
        return {};
    // The test above keeps the subtraction from wrapping. With a size of 100, offset 90 and count
    // 50 give 10 bytes.
    std::string bytes(static_cast<size_t>(std::min(count, size_ - offset)), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        // pread leaves the descriptor's file position alone, so calls do not depend on each
        // other's order.
        const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done,
                                  static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw TFileError(path_, std::string("Cannot read file (") + std::strerror(errno) + ")");
        if (n == 0)
            break;  // the file shrank since it was opened
        done += static_cast<size_t>(n);
    }
    // Cuts the zero bytes that were never filled when the file ended early.
    bytes.resize(done);
    return bytes;
}

std::string ReadFileBytes(const std::string& path) {
    const TReadableFile file(path);
    return file.Read(0, file.Size());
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
    // O_TRUNC below lets a leftover with the same process id be reused instead of blocking the
    // write.
    const std::string temp = TemporaryPathOf(path, ".tmp" + std::to_string(::getpid()));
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
    // Must come before the rename; otherwise a crash could leave the target's name on data that
    // never reached the disk.
    if (ok && ::fsync(fd) != 0)
        ok = false;
    const int savedErrno = errno;
    if (::close(fd) != 0)
        ok = false;
    // The rename is tried only after everything before it succeeded, so a failed write never
    // touches the target.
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
        // Unlike TReadableFile::Read, the end of the file counts as failure here, because the
        // caller asked for the span to be filled; its contents may then be partly overwritten.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace vidlomar
