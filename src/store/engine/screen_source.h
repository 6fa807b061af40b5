#pragma once
// Where a recording's pictures come from: a rectangle of the screen copied
// into a bitmap. The X11 grabber is one; tests hand a fake one.

#include <optional>
#include <stdexcept>

#include "image/bitmap.h"

namespace vidlomar {

// A rectangle of the screen, in screen pixels; it may lie partly or wholly
// outside the screen.
struct TScreenRect {
    int left = 0;
    int top = 0;
    int widthPx = 0;
    int heightPx = 0;
    bool operator==(const TScreenRect&) const = default;
};

// The screen could not be copied at all (the connection is gone, out of memory).
class TScreenGrabError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TScreenSource {
  public:
    virtual ~TScreenSource() = default;
    // Copies `rect` of the screen into `into`, a 24-bit bitmap of the
    // rectangle's size (made so when it is not). Whatever lies outside the
    // screen is black: a rectangle partly off the screen is never an error.
    // Throws TScreenGrabError.
    virtual void Grab(const TScreenRect& rect, TBitmap& into) = 0;
    // The screen's size now (it may change during a recording); none when unknown.
    virtual std::optional<TScreenRect> ScreenBounds() = 0;
};

}  // namespace vidlomar
