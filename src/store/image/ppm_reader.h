#pragma once
// Binary PPM pictures ("P6"), the page pictures pdftoppm writes.

#include <string>
#include <string_view>

#include "image/bitmap.h"

namespace vidlomar {

// A 24-bit picture of P6 data with a maximum value up to 255. Throws
// TFileError naming `sourceName` for anything else or truncated data.
TBitmap DecodePpm(std::string_view bytes, const std::string& sourceName);
TBitmap LoadPpmFile(const std::string& path);

}  // namespace vidlomar
