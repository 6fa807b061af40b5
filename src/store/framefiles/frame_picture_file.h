#pragma once
// The ".vqz" picture file: a zlib stream (level 1, the fastest, since it is
// written while the user records) of a complete bitmap file image with
// bottom-up rows padded to 4 bytes. The pixel format is kept as given.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/bitmap.h"

namespace vidlomar {

std::vector<uint8_t> EncodeFramePicture(const TBitmap& bitmap);
// Throws TFileError naming `path` for data that does not inflate or is no
// 24- or 32-bit bitmap file.
TBitmap DecodeFramePicture(std::span<const uint8_t> bytes, const std::string& path);
// The same into `picture`, whose buffer is reused when it is large enough:
// frames of one size then take no fresh memory. After an error `picture` is
// in any state.
void DecodeFramePicture(std::span<const uint8_t> bytes, const std::string& path, TBitmap& picture);

void WriteFramePictureFile(const std::string& path, const TBitmap& bitmap);
// Throws TFileError, also for a missing file.
TBitmap ReadFramePictureFile(const std::string& path);
void ReadFramePictureFile(const std::string& path, TBitmap& picture);

// The picture with 24 bits per pixel (alpha dropped), as the encoder takes it.
TBitmap To24Bit(TBitmap bitmap);

}  // namespace vidlomar
