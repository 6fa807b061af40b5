/*
 * Converts between TBitmap and QImage, both ways, and makes a key colour transparent.
 */
#include "canvas/bitmap_image.h"

#include <QPainter>
#include <cstring>

namespace vidlomar {

QImage ImageOfBitmap(const TBitmap& bitmap) {
    if (bitmap.Empty())
        return {};
    const auto* pixels = bitmap.Pixels.data();
    const auto stride = static_cast<qsizetype>(bitmap.Stride());
    // The QImage built here borrows the bitmap's buffer; copy() detaches it so that the result may
    // outlive the bitmap.
    if (bitmap.BitsPerPixel == 32)
        return QImage(pixels, bitmap.Width, bitmap.Height, stride, QImage::Format_RGB32).copy();
    return QImage(pixels, bitmap.Width, bitmap.Height, stride, QImage::Format_BGR888)
        .convertToFormat(QImage::Format_RGB32);
}

TBitmap BitmapOfImage(const QImage& image) {
    if (image.isNull())
        return {};
    QImage flat(image.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    flat = flat.convertToFormat(QImage::Format_BGR888);
    TBitmap bitmap(flat.width(), flat.height(), 24);
    // Row by row, since the two classes lay out their rows on their own and need not share a row
    // length.
    for (int y = 0; y < flat.height(); ++y)
        std::memcpy(bitmap.Row(y), flat.constScanLine(y), bitmap.Stride());
    return bitmap;
}

QImage KeyedImage(const QImage& image, uint32_t key) {
    QImage keyed = image.convertToFormat(QImage::Format_ARGB32);
    // The key has red in its low byte: 0x000000FF means red and becomes 0xFF0000 here. The alpha
    // is masked off on both sides, so it does not affect the match.
    const QRgb keyRgb = qRgb(static_cast<int>(key & 0xFF), static_cast<int>((key >> 8) & 0xFF),
                             static_cast<int>((key >> 16) & 0xFF)) &
                        0xFFFFFF;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if ((row[x] & 0xFFFFFF) == keyRgb)
                row[x] = 0;
        }
    }
    return keyed;
}

}  // namespace vidlomar
