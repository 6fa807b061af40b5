#pragma once
// Errors of the SWF writer. Writing a file fails with TFileError (errors.h);
// these are the writer's own.

#include <stdexcept>
#include <string>

namespace vidlomar {

class TSwfError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A record the writer does not produce (gradient fills).
class TSwfUnsupportedError : public TSwfError {
  public:
    using TSwfError::TSwfError;
};

// An argument outside what the operation knows (an unknown pointer kind).
class TSwfArgumentError : public TSwfError {
  public:
    using TSwfError::TSwfError;
};

// A movie the format cannot hold: a number larger than the field it goes
// into (a frame count over 65535, a bitmap side over 65535 pixels, a
// coordinate of more than 31 bits, a negative stage). Written, the field
// would wrap and the movie would not read as meant, so such a movie is never
// written. `Limit()` says which kind of number it was.
class TSwfLimitError : public TSwfError {
  public:
    enum class TLimit { Size, FrameCount };
    TSwfLimitError(TLimit limit, const std::string& what) : TSwfError(what), limit_(limit) {}
    TLimit Limit() const { return limit_; }

  private:
    TLimit limit_;
};

}  // namespace vidlomar
