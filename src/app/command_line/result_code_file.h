#pragma once
// The result file a host program reads after a command-line run: exactly the
// 32-bit code, little-endian.

#include <cstdint>
#include <string>

namespace vidlomar {

inline constexpr int32_t kResultAborted = static_cast<int32_t>(0x80004004);  // nothing written yet
inline constexpr int32_t kResultNotExported = static_cast<int32_t>(0x80000007);
inline constexpr int32_t kResultOk = 0;

// Replaces the file. Throws TFileError.
void WriteResultCodeFile(const std::string& path, int32_t code);

}  // namespace vidlomar
