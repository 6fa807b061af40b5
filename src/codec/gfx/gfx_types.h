#pragma once
// Small value types of the bitmap encoder.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vidlomar {

// The pixel loops read pixels as little-endian words.
static_assert(std::endian::native == std::endian::little);

struct TRgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const TRgb&) const = default;
};

// A 24-bit pixel as it lies in bitmap memory (blue, green, red) read as a
// little-endian number: blue | green << 8 | red << 16. The encoder's loops and
// memos work on this form.
using TPixelKey = uint32_t;

inline TPixelKey KeyOf(TRgb c) {
    return static_cast<TPixelKey>(c.blue) | static_cast<TPixelKey>(c.green) << 8 |
           static_cast<TPixelKey>(c.red) << 16;
}
inline TRgb RgbOf(TPixelKey key) {
    return TRgb{static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 8),
                static_cast<uint8_t>(key)};
}
inline TPixelKey KeyAt(const uint8_t* bgr) {
    return static_cast<TPixelKey>(bgr[0]) | static_cast<TPixelKey>(bgr[1]) << 8 |
           static_cast<TPixelKey>(bgr[2]) << 16;
}

// 256 entries of three bytes each, stored blue, green, red.
struct TPalette {
    static constexpr int kEntries = 256;
    std::array<uint8_t, kEntries * 3> bgr{};

    TRgb Entry(int i) const { return TRgb{bgr[i * 3 + 2], bgr[i * 3 + 1], bgr[i * 3]}; }
    void SetEntry(int i, TRgb c) {
        bgr[i * 3] = c.blue;
        bgr[i * 3 + 1] = c.green;
        bgr[i * 3 + 2] = c.red;
    }
    bool operator==(const TPalette&) const = default;
};

// Pixels, inclusive on all sides. An empty area has right < left.
struct TGfxRect {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    bool operator==(const TGfxRect&) const = default;
};

// An 8-bit picture of palette indices, rows top-down without padding.
struct TIndexImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;

    uint8_t* Row(int y) { return indices.data() + static_cast<size_t>(y) * width; }
    const uint8_t* Row(int y) const { return indices.data() + static_cast<size_t>(y) * width; }
};

// The header of one keystroke record: seven little-endian signed 32-bit
// integers in this order.
struct TKeystrokeHeader {
    int32_t rowCount = 0;
    int32_t regionWidth = 0;
    int32_t regionHeight = 0;
    int32_t blockSize = 0;
    int32_t lastRow = 0;
    int32_t minX = 0;
    int32_t maxX = 0;
};

// EncodeBitmap option bits.
namespace gfx_options {
inline constexpr uint32_t kNoColorTable = 0x01;
inline constexpr uint32_t kDelta = 0x02;
inline constexpr uint32_t kQuantize = 0x04;
inline constexpr uint32_t kAlphaTable = 0x08;
inline constexpr uint32_t kKeepImage = 0x80;
inline constexpr uint32_t kTransparentKey = 0x100;
}  // namespace gfx_options

// Rows of colour-mapped data are padded to a multiple of 32 pixels.
inline int PaddedWidthOf(int width) {
    return width <= 0 ? 0 : (width + 31) / 32 * 32;
}

}  // namespace vidlomar
