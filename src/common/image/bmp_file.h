#pragma once
// Windows bitmap files of 24 and 32 bits per pixel, bottom-up or top-down.
// Written by hand: the format is small, and the frame files need exactly this
// layout (BITMAPFILEHEADER, BITMAPINFOHEADER, bottom-up rows padded to 4 bytes).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "image/bitmap.h"

namespace vidlomar {

// Reads a bitmap file image. Throws TFileError naming `sourceName` for anything
// that is not an uncompressed 24- or 32-bit bitmap, or that is truncated.
TBitmap DecodeBmp(std::string_view bytes, const std::string& sourceName);

// The complete file image: bottom-up rows, each padded to a multiple of 4 bytes.
std::string EncodeBmp(const TBitmap& bitmap);

// How many bytes from the start of a bitmap file its reader takes, as the
// headers at the start of `headers` declare them: to the end of the rows, or
// of the headers when that is further. nullopt when `headers` holds no bitmap
// headers. Callers read no further than this.
std::optional<uint64_t> BmpFileExtent(std::string_view headers);

// Reads the file no further than BmpFileExtent. Throws TFileError, also for a
// path that is not a regular file.
TBitmap LoadBmpFile(const std::string& path);
void SaveBmpFile(const std::string& path, const TBitmap& bitmap);

}  // namespace vidlomar
