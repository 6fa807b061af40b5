#pragma once
// Whole-file reads and writes. Writes go to a file beside the target that is
// renamed over it, so a failure never leaves a half-written file behind.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vidlomar {

// Throws TFileError when the file cannot be read.
std::string ReadFileBytes(const std::string& path);

// Throws TFileError when the file cannot be written; the old file, if any, is
// then unchanged.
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
