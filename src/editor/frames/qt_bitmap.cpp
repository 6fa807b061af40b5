/*
 * Copies pictures between TBitmap and QImage; an empty bitmap and a null image become each other.
 */
#include "frames/qt_bitmap.h"

#include <cstring>

namespace vidlomar {

QImage ToQImage(const TBitmap& bitmap) {
    if (bitmap.Empty())
        return {};
    // This QImage constructor only wraps the bitmap's memory, so copy() is what lets the result
    // outlive the bitmap.
    if (bitmap.BitsPerPixel == 24) {
        return QImage(bitmap.Pixels.data(), bitmap.Width, bitmap.Height,
                      static_cast<qsizetype>(bitmap.Stride()), QImage::Format_BGR888)
            .copy();
    }
    // Blue, green, red, alpha in memory is ARGB32 on a little-endian machine.
    return QImage(bitmap.Pixels.data(), bitmap.Width, bitmap.Height,
                  static_cast<qsizetype>(bitmap.Stride()), QImage::Format_ARGB32)
        .copy();
}

TBitmap ToBitmap(const QImage& image) {
    if (image.isNull())
        return {};
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    TBitmap bitmap(bgr.width(), bgr.height(), 24);
    // QImage pads lines to a multiple of 4 bytes (5 pixels take 15, padded to 16), so rows are
    // copied singly.
    for (int y = 0; y < bgr.height(); ++y)
        std::memcpy(bitmap.Row(y), bgr.constScanLine(y), bitmap.Stride());
    return bitmap;
}

}  // namespace vidlomar
