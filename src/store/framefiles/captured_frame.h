#pragma once
// The files of a newly captured frame, made together: the picture file's
// bytes and the triangle thumbnail.

#include <cstdint>
#include <vector>

#include "image/bitmap.h"

namespace vidlomar {

struct TCapturedFrameFiles {
    std::vector<uint8_t> picture;  // the ".vqz" content
    TBitmap thumbnail;             // 68 x 60
};

// The thumbnail is scaled on a second thread while the picture is
// compressed: the two take the same input and the capture waits for both.
TCapturedFrameFiles EncodeCapturedFrame(const TBitmap& picture);

}  // namespace vidlomar
