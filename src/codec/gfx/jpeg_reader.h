#pragma once
// JPEG pictures (imported frames and image objects) read through libjpeg.

#include <string>
#include <string_view>

#include "image/bitmap.h"

namespace vidlomar {

// A 24-bit picture of the JPEG data. Throws TFileError naming `sourceName`
// when the data is not a JPEG picture libjpeg can read.
TBitmap DecodeJpeg(std::string_view bytes, const std::string& sourceName);
TBitmap LoadJpegFile(const std::string& path);

}  // namespace vidlomar
