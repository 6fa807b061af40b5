#pragma once
// Where a recording's pictures come from: a rectangle of the screen copied
// into a bitmap. The X11 grabber is one; tests hand a fake one.

#include <optional>
#include <stdexcept>

#include "image/bitmap.h"
#include "image/pixel_rows.h"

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

// Takes a grab's rows as the screen source has them, band by band from the
// top: each band whole rows of the rectangle's width, valid during the call.
class TScreenRowSink {
  public:
    virtual ~TScreenRowSink() = default;
    // A grab of the rectangle begins, or begins again from the top (the
    // screen changed under it): the rows taken before are void.
    virtual void Start() = 0;
    // Rows firstRow .. firstRow + count - 1 of the rectangle.
    virtual void Take(int firstRow, int count, const TPixelRows& rows) = 0;
};

class TScreenSource {
  public:
    virtual ~TScreenSource() = default;
    // Copies `rect` of the screen into `into`, a 24-bit bitmap of the
    // rectangle's size (made so when it is not). Whatever lies outside the
    // screen is black: a rectangle partly off the screen is never an error.
    // Throws TScreenGrabError.
    virtual void Grab(const TScreenRect& rect, TBitmap& into) = 0;
    // The same copy handed to `sink` without a picture of its own in between,
    // where the source can (the grab is then compared or converted while the
    // rest of it is still being copied). Otherwise, as here, the copy is
    // grabbed into `scratch`, which the caller keeps between grabs, and its
    // rows are handed. Throws TScreenGrabError; the rows taken are then void.
    virtual void GrabRows(const TScreenRect& rect, TScreenRowSink& sink, TBitmap& scratch) {
        Grab(rect, scratch);
        sink.Start();
        if (scratch.Height > 0)
            sink.Take(0, scratch.Height, RowsOf(scratch));
    }
    // The screen's size now (it may change during a recording); none when unknown.
    virtual std::optional<TScreenRect> ScreenBounds() = 0;
};

}  // namespace vidlomar
