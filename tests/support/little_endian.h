#pragma once
// Little-endian fields as text, for files built byte by byte from their layout.

#include <cstdint>
#include <string>

namespace vidlomar::testing {

inline std::string Le16(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8)};
}

inline std::string Le32(uint32_t v) {
    return Le16(v) + Le16(v >> 16);
}

}  // namespace vidlomar::testing
