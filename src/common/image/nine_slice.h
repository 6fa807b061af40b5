#pragma once
// A caption's background: a style bitmap stretched to another size by nine
// slices. Its four quadrants are the corners, copied unscaled; the edges
// between them are tiled from 2-pixel strips through the middle of each side,
// each strip stretched to 3 pixels; the rest is the style's centre pixel.
// Scaling is by nearest pixel, so every pixel of the result is a pixel of the
// style: the style's transparent colour is never blended into another.

#include <cstdint>

#include "image/bitmap.h"

namespace vidlomar {

// The pixel at (x, y) of a 24- or 32-bit bitmap as 0x00BBGGRR; 0 outside it.
uint32_t PixelColor(const TBitmap& bitmap, int x, int y);

// A 32-bit `width` x `height` bitmap (fourth byte 255) from a 24- or 32-bit
// style. Sizes below 1 give an empty bitmap; an empty style gives black.
TBitmap NineSlice(const TBitmap& style, int width, int height);

}  // namespace vidlomar
