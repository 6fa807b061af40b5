#pragma once
// Pictures for tests whose bytes follow from their position, so that a copy
// that moves, drops or changes a byte shows.

#include <cstddef>
#include <cstdint>

#include "image/bitmap.h"

namespace vidlomar::testing {

// Byte i of the pixel data (rows as stored) is byteAt(i), cut to 8 bits.
template <class F>
TBitmap PatternedBitmap(int width, int height, int bitsPerPixel, F byteAt) {
    TBitmap bitmap(width, height, bitsPerPixel);
    for (size_t i = 0; i < bitmap.Pixels.size(); ++i)
        bitmap.Pixels[i] = static_cast<uint8_t>(byteAt(i));
    return bitmap;
}

}  // namespace vidlomar::testing
