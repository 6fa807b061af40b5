#pragma once
// Expected bytes for the writer's tests, written the way the format
// describes them: byte lists, and bit fields as strings of 0 and 1 (blanks
// ignored) packed most significant bit first and padded with zero bits.

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vidlomar::testing {

using Bytes = std::vector<uint8_t>;

inline Bytes Bits(std::string_view bits) {
    Bytes out;
    int used = 8;
    for (const char c : bits) {
        if (c == ' ')
            continue;
        if (used == 8) {
            out.push_back(0);
            used = 0;
        }
        if (c == '1')
            out.back() |= static_cast<uint8_t>(0x80 >> used);
        ++used;
    }
    return out;
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The bytes a writer (TSWFLowLib, TSWFLib) holds: its body, or its open tag.
template <class TWriter>
Bytes BodyBytes(const TWriter& writer) {
    return {writer.Body().begin(), writer.Body().end()};
}
template <class TWriter>
Bytes TagBytes(const TWriter& writer) {
    return {writer.TagBuffer().begin(), writer.TagBuffer().end()};
}

inline std::string Hex(const Bytes& bytes) {
    std::string text;
    char buffer[4];
    for (const uint8_t b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X ", b);
        text += buffer;
    }
    return text;
}

}  // namespace vidlomar::testing
