#pragma once
// Fitting a picture into a frame of the project's size, and the limits of a
// picture that may become a frame. Plain C++.

#include <stdexcept>
#include <string>

#include "image/bitmap.h"

namespace vidlomar {

// How FitImageToFrame fits a picture; the values are the stored answer codes.
enum class TFitMode : int {
    Ask = -1,    // the caller asks when the picture is larger than the frame
    Copy = 0,    // unscaled into the top-left corner
    Crop = 1,    // the frame-sized middle, unscaled
    Resize = 2,  // resampled to the frame (Lanczos-3)
};

// The largest side of a picture the program takes as a frame: a frame's
// picture is held and encoded whole, several copies at a time.
inline constexpr int kMaxFramePictureSidePx = 16384;

// A picture that cannot become a frame: empty, too large, or of a kind the
// program does not read. The message names the file.
class TPictureError : public std::runtime_error {
  public:
    TPictureError(std::string source, const std::string& what)
        : std::runtime_error(what), source_(std::move(source)) {}
    const std::string& Source() const { return source_; }

  private:
    std::string source_;
};

// Throws TPictureError when a picture of `widthPx` x `heightPx` cannot be a frame.
void CheckFramePictureSize(int widthPx, int heightPx, const std::string& source);

// Whether the picture is larger than the frame in width or height, so that
// Ask must ask.
bool ExceedsFrame(const TBitmap& image, int widthPx, int heightPx);

// A new 24-bit picture of `widthPx` x `heightPx`. Copy and Crop copy the
// frame-sized rectangle centred on the picture (offsets never below 0), the
// rest staying black; Resize resamples. Ask fits as Copy when the picture is
// not larger than the frame; otherwise the caller must have asked
// (std::invalid_argument).
TBitmap FitImageToFrame(const TBitmap& image, int widthPx, int heightPx, TFitMode mode);

// A 24-bit picture of one colour (0x00BBGGRR, as colours are stored).
TBitmap FilledPicture(int widthPx, int heightPx, uint32_t colour);

}  // namespace vidlomar
