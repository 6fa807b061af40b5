#pragma once
// Little-endian integers in byte buffers, as the files of the program store them.

#include <cstdint>
#include <string>
#include <vector>

namespace vidlomar {

inline uint16_t ReadLE16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

inline uint32_t ReadLE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline int32_t ReadLE32Signed(const uint8_t* p) {
    return static_cast<int32_t>(ReadLE32(p));
}

// Appends to a byte vector or a byte string.
template <typename Buffer>
void AppendLE16(Buffer& out, uint16_t value) {
    out.push_back(static_cast<typename Buffer::value_type>(value & 0xFF));
    out.push_back(static_cast<typename Buffer::value_type>(value >> 8));
}

template <typename Buffer>
void AppendLE32(Buffer& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<typename Buffer::value_type>((value >> (8 * i)) & 0xFF));
}

}  // namespace vidlomar
