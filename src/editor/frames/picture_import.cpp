/*
 * Turns a picture file into a 24-bit bitmap, with a chance to refuse it at each stage: unknown
 * format, size in the header, failed decoding, size of the decoded image. A picture already in
 * memory enters at PictureOfImage and meets the last check only.
 */
#include "frames/picture_import.h"

#include <QFileInfo>
#include <QImageReader>

#include "editing/fit_image.h"
#include "frames/qt_bitmap.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

std::string Name(const QString& path) {
    return QFileInfo(path).fileName().toStdString();
}

}  // namespace

TImportedPicture ReadPictureFile(const QString& path) {
    QImageReader reader(path);
    // The content picks the decoder, not the extension: a PNG named photo.jpg is read as PNG and
    // leaves `jpeg` false.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format.isEmpty() || !reader.canRead())
        throw TPictureError(Name(path),
                            Text("UnknownFileType").arg(QFileInfo(path).fileName()).toStdString());
    const QSize size = reader.size();
    // Some formats tell no size before decoding; for those the check in PictureOfImage is the
    // first.
    if (size.isValid())
        CheckFramePictureSize(size.width(), size.height(), Name(path));
    // Qt's own allocation limit stays as a second guard against a header
    // that lies about the size.
    const QImage image = reader.read();
    if (image.isNull())
        throw TPictureError(Name(path), Text("PictureUnreadable")
                                            .arg(QFileInfo(path).fileName(), reader.errorString())
                                            .toStdString());
    TImportedPicture result;
    result.picture = PictureOfImage(image, QFileInfo(path).fileName());
    result.jpeg = format == "jpeg" || format == "jpg";
    return result;
}

TBitmap PictureOfImage(const QImage& image, const QString& source) {
    CheckFramePictureSize(image.width(), image.height(), source.toStdString());
    return ToBitmap(image);
}

}  // namespace vidlomar
