#pragma once
// The built-in pointer outlines: kind 0 is the standard arrow, kinds 1-10 the
// pointers a frame may choose.

#include <span>

#include "writer/swf_shape_records.h"

namespace vidlomar {

inline constexpr int kCursorKinds = 11;

struct TCursorOutline {
    // Where the outline starts, pixels.
    int startX;
    int startY;
    // Points relative to the previous one, twips; each sub-path closes.
    std::span<const TOutlinePoint> points;
    // Where a kPenUp point moves to, pixels.
    int penUpX;
    int penUpY;
};

// Throws TSwfArgumentError for a kind outside 0-10.
const TCursorOutline& CursorOutline(int kind);

}  // namespace vidlomar
