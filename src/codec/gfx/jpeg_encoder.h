#pragma once
// Baseline JPEG through libjpeg (libjpeg-turbo, IJG interface).

#include <cstdint>
#include <vector>

#include "image/bitmap.h"

namespace vidlomar {

// The complete JPEG file of a 24-bit bitmap, from start-of-image to
// end-of-image, baseline at `quality` (clamped to 0–100; 0 acts as 1). Other
// settings are the library's defaults. Throws TJpegError.
std::vector<uint8_t> EncodeJpeg(const TBitmap& bitmap, int quality);

}  // namespace vidlomar
