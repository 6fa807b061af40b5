#pragma once
// Pictures of the core (TBitmap) as QImages for the canvas.

#include <QImage>
#include <cstdint>

#include "image/bitmap.h"

namespace vidlomar {

// An RGB32 copy of a 24- or 32-bit bitmap (the 32-bit one's fourth byte is
// ignored).
QImage ImageOfBitmap(const TBitmap& bitmap);

// A 24-bit copy of `image`; transparent parts lie on white.
TBitmap BitmapOfImage(const QImage& image);

// An ARGB32 copy in which every pixel of `key` (0x00BBGGRR) is transparent.
QImage KeyedImage(const QImage& image, uint32_t key);

}  // namespace vidlomar
