#pragma once
// The screens a movie of ours shows, rebuilt from its own tags: the lossless
// bitmaps, the bitmap-filled rectangles of the screen shapes and the display
// list of the screen depths (2 to frames + 1), composed over the background
// colour each time a frame's screen is placed. The pointer, click marks and
// objects lie at other depths and are left out. A reader of its own, from
// the format description, so that it checks what the writer produced.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "image/bitmap.h"

namespace vidlomar::bench {

class TMovieScreensError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One 24-bit screen per captured frame, in order, each as large as the
// stage. Throws TMovieScreensError for a movie it cannot read.
std::vector<TBitmap> MovieScreens(std::span<const uint8_t> swf, int frames);

}  // namespace vidlomar::bench
