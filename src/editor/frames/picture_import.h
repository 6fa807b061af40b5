#pragma once
// Reading a picture file or the clipboard's picture for a new frame: PNG,
// JPEG, BMP and the other kinds Qt reads, its size checked before the pixels
// are read, so that a huge or damaged file is refused with a message and
// nothing is inserted.

#include <QImage>
#include <QString>

#include "image/bitmap.h"

namespace vidlomar {

struct TImportedPicture {
    TBitmap picture;  // 24-bit
    bool jpeg = false;
};

// Throws TPictureError (editing/fit_image.h) with a message for the user.
TImportedPicture ReadPictureFile(const QString& path);
// The same checks for a picture from the clipboard.
TBitmap PictureOfImage(const QImage& image, const QString& source);

}  // namespace vidlomar
