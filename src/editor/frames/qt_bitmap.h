#pragma once
// Pictures between the core's bitmaps (blue, green, red rows top-down) and
// Qt's images.

#include <QImage>

#include "image/bitmap.h"

namespace vidlomar {

// A copy; 32-bit bitmaps keep their alpha.
QImage ToQImage(const TBitmap& bitmap);
// A 24-bit copy of any image (alpha dropped onto black).
TBitmap ToBitmap(const QImage& image);

}  // namespace vidlomar
