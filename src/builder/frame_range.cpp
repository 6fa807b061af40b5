#include "frame_range.h"

#include <algorithm>

namespace vidlomar {
namespace {

constexpr int kQuietOffset = 100000;

}  // namespace

TFrameRange TFrameRange::FromStartCode(int startCode) {
    if (startCode == 0)
        return WholeMovie();
    if (startCode > 0)
        return FromFrame(startCode);
    const int n = -startCode;
    if (n <= kQuietOffset)
        return FiveFrom(n);
    return FrameAlone(n - kQuietOffset);
}

int TFrameRange::LastOf(int frameCount) const {
    if (count_ == kToTheEnd)
        return frameCount;
    // A frame past the end builds nothing rather than a frame without a picture.
    return std::min(first_ + count_ - 1, frameCount);
}

}  // namespace vidlomar
