#pragma once
// Whole-file reads and writes. Writes go to a file beside the target that is
// renamed over it, so a failure never leaves a half-written file behind.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vidlomar {

// A regular file open for reading. Opening follows a symbolic link, never
// blocks (a named pipe cannot hang it) and refuses a folder, a pipe, a device
// or a socket with a TFileError that names the file and says what it is.
class TReadableFile {
  public:
    explicit TReadableFile(const std::string& path);
    ~TReadableFile();
    TReadableFile(const TReadableFile&) = delete;
    TReadableFile& operator=(const TReadableFile&) = delete;

    // The size when the file was opened; no read goes past it.
    uint64_t Size() const { return size_; }
    int Fd() const { return fd_; }
    // Up to `count` bytes from `offset`, fewer where the file ends. Throws
    // TFileError on a read error.
    std::string Read(uint64_t offset, uint64_t count) const;

  private:
    std::string path_;
    int fd_ = -1;
    uint64_t size_ = 0;
};

// The whole file, up to its size when it was opened. Throws TFileError when
// the file cannot be read or is not a regular file (see TReadableFile).
std::string ReadFileBytes(const std::string& path);

// A temporary file beside `path` for staging its bytes: its name followed by
// `suffix` (".tmp<pid>", ".tmp.XXXXXX" ...). A name too long to take a suffix
// of up to 14 bytes within the file system's limit on a name is cut at a
// character, and a hash of the whole name stands for the cut part.
std::string TemporaryPathOf(const std::string& path, std::string_view suffix);

// Removes the temporary files WriteFileAtomically left beside `path` in
// processes that are gone (a build killed while writing): only names of
// exactly its pattern for this path, and only when the process they name no
// longer exists.
void RemoveStaleTemporaryFiles(const std::string& path);

// Throws TFileError when the file cannot be written; the old file, if any, is
// then unchanged. The bytes go to TemporaryPathOf(path, ".tmp<pid>") first.
void WriteFileAtomically(const std::string& path, const std::string& bytes);

// The same for a file made of several pieces written one after the other, so
// that a large file need not be joined in memory first.
void WriteFileAtomically(const std::string& path, std::span<const std::string_view> pieces);

// Writes all of `bytes` to an open file, retrying short and interrupted
// writes; false on a write error (errno says which).
bool WriteAll(int fd, std::string_view bytes);

// Fills `out` from `offset` of an open file, retrying short and interrupted
// reads; false on a read error or an early end.
bool ReadFullyAt(int fd, uint64_t offset, std::span<uint8_t> out);

}  // namespace vidlomar
