#pragma once
// Rows of pixels that belong to someone else (a screen grab's bands, a
// bitmap's rows), and the loops over them that every grab runs: the X
// server's 32-bit pixels (blue, green, red, unused: depth 24 in 32 bits,
// least significant byte first) into the 24-bit rows of a TBitmap.

#include <cstddef>
#include <cstdint>

#include "image/bitmap.h"

namespace vidlomar {

struct TPixelRows {
    const uint8_t* data = nullptr;  // the first row's first pixel
    size_t stride = 0;              // bytes from one row to the next
    int bytesPerPixel = 3;          // 3: blue, green, red; 4: blue, green, red, unused
    const uint8_t* Row(int y) const { return data + static_cast<size_t>(y) * stride; }
};

// The rows of `bitmap` from row `firstRow` on.
inline TPixelRows RowsOf(const TBitmap& bitmap, int firstRow = 0) {
    return {bitmap.Row(firstRow), bitmap.Stride(), bitmap.BytesPerPixel()};
}

// `rows` rows of `widthPx` pixels; strides in bytes. The two may not overlap.
void BgrxToBgrRows(const uint8_t* source, size_t sourceStride, uint8_t* target, size_t targetStride,
                   int widthPx, int rows);

}  // namespace vidlomar
