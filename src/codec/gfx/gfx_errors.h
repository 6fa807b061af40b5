#pragma once
// Errors of the bitmap encoder. The GUI shows their message; the engine adds
// the file name where one is involved.

#include <stdexcept>

namespace vidlomar {

// Base of the encoder's errors.
class TGfxError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A bitmap the encoder cannot take (not 24 bits per pixel, inconsistent size).
class TBitmapFormatError : public TGfxError {
  public:
    using TGfxError::TGfxError;
};

// zlib data that is truncated or malformed, or a compressor that failed.
class TZlibError : public TGfxError {
  public:
    using TGfxError::TGfxError;
};

// The JPEG library refused the picture.
class TJpegError : public TGfxError {
  public:
    using TGfxError::TGfxError;
};

}  // namespace vidlomar
