#pragma once
// A picture in memory, shared by the capture, the frame files, the bitmap
// encoder and the editor. Rows run top-down without padding; a pixel is blue,
// green, red (24 bits) or blue, green, red, alpha (32 bits), the byte order of
// the files and of the screen captures.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vidlomar {

struct TBitmap {
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 24;  // 24 or 32
    std::vector<uint8_t> Pixels;

    TBitmap() = default;
    TBitmap(int width, int height, int bitsPerPixel = 24)
        : Width(width),
          Height(height),
          BitsPerPixel(bitsPerPixel),
          Pixels(static_cast<size_t>(width) * static_cast<size_t>(height) *
                 static_cast<size_t>(bitsPerPixel / 8)) {}

    int BytesPerPixel() const { return BitsPerPixel / 8; }
    size_t Stride() const {
        return static_cast<size_t>(Width) * static_cast<size_t>(BytesPerPixel());
    }
    uint8_t* Row(int y) { return Pixels.data() + static_cast<size_t>(y) * Stride(); }
    const uint8_t* Row(int y) const { return Pixels.data() + static_cast<size_t>(y) * Stride(); }
    bool Empty() const { return Width <= 0 || Height <= 0; }
    bool operator==(const TBitmap&) const = default;
};

}  // namespace vidlomar
