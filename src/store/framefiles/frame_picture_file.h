#pragma once
// The ".vqz" picture file: a zlib stream (level 1, the fastest, since it is
// written while the user records) of a complete bitmap file image with
// bottom-up rows padded to 4 bytes. The pixel format is kept as given.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gfx/zlib_codec.h"
#include "helpers.h"
#include "image/bitmap.h"

namespace vidlomar {

std::vector<uint8_t> EncodeFramePicture(const TBitmap& bitmap);

// Encodes the pictures of a recording one after the other into files that
// inflate to what EncodeFramePicture's do. The bitmap file image is
// compressed in bands of rows, each on its own, and a band whose rows did not
// change since the picture before is taken over compressed as it was: a
// recording mostly changes a few rows at a time.
class TFramePictureEncoder {
  public:
    // Throws TZlibError; the next picture then starts anew.
    std::vector<uint8_t> Encode(const TBitmap& bitmap);
    // Whether each row of the picture last encoded (top-down) changed since
    // the picture before; all of them for a first picture.
    const std::vector<uint8_t>& ChangedRows() const { return changedRows_; }
    // Bands the last Encode compressed, of how many the picture has.
    int BandsDeflated() const { return bandsDeflated_; }
    int Bands() const { return static_cast<int>(bands_.size()); }
    // Frees what is kept; the next picture starts anew.
    void Clear();

  private:
    TRunDeflater deflater_;
    std::vector<uint8_t> image_;  // the bitmap file image of the picture last encoded
    std::vector<TDeflatedRun> bands_;
    std::vector<uint8_t> changedRows_;
    int bandsDeflated_ = 0;
    bool kept_ = false;  // image_ and bands_ are of one picture
};
// Throws TFileError naming `path` for data that does not inflate or is no
// 24- or 32-bit bitmap file.
TBitmap DecodeFramePicture(std::span<const uint8_t> bytes, const std::string& path);
// The same into `picture`, whose buffer is reused when it is large enough:
// frames of one size then take no fresh memory. After an error `picture` is
// in any state.
void DecodeFramePicture(std::span<const uint8_t> bytes, const std::string& path, TBitmap& picture);

// Width and height from the bitmap headers at the start of a ".vqz" file's
// bytes, without decompressing the pixels; empty when they are no 24- or
// 32-bit bitmap headers.
std::optional<TBitmapSize> FramePictureSizeOf(std::span<const uint8_t> bytes);
void WriteFramePictureFile(const std::string& path, const TBitmap& bitmap);
// Throws TFileError, also for a missing file.
TBitmap ReadFramePictureFile(const std::string& path);
void ReadFramePictureFile(const std::string& path, TBitmap& picture);

// The picture with 24 bits per pixel (alpha dropped), as the encoder takes it.
TBitmap To24Bit(TBitmap bitmap);

}  // namespace vidlomar
