#pragma once
// The X server's 32-bit pixels (blue, green, red, unused: depth 24 in 32 bits,
// least significant byte first) into the 24-bit rows of a TBitmap.

#include <cstddef>
#include <cstdint>

namespace vidlomar {

// `rows` rows of `widthPx` pixels; strides in bytes. The two may not overlap.
void BgrxToBgrRows(const uint8_t* source, size_t sourceStride, uint8_t* target, size_t targetStride,
                   int widthPx, int rows);

}  // namespace vidlomar
