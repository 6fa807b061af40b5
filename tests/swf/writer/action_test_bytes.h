#pragma once
// Tag framing and action records for the expected bytes of the action tests,
// written from the format: a record header of code and length, the action
// code, its UI16 length and its data.

#include <string_view>

#include "swf/writer/swf_test_bytes.h"

namespace vidlomar::testing {

inline Bytes Tag(int code, const Bytes& content) {
    Bytes out;
    const auto u16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    if (content.size() < 0x3F) {
        u16(static_cast<uint32_t>(code << 6 | static_cast<int>(content.size())));
    } else {
        u16(static_cast<uint32_t>(code << 6 | 0x3F));
        u16(static_cast<uint32_t>(content.size()));
        u16(static_cast<uint32_t>(content.size() >> 16));
    }
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

inline Bytes Str(std::string_view text) {
    Bytes out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

// Push of one string: 96, length, type 0, the string.
inline Bytes Push(std::string_view text) {
    const auto n = static_cast<uint8_t>(text.size() + 2);
    return Join({{0x96, n, 0x00, 0x00}, Str(text)});
}

}  // namespace vidlomar::testing
