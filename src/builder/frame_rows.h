#pragma once
// Reading a frame's row of the frames table for the build.

#include "build_context.h"

namespace vidlomar {

// Locates the row of frame `frame` (index "FrameNumber") and reads the fields the build
// uses; `found` false and defaults when there is no such frame. Leaves the
// table on that row. The pointer's position is clamped to the stage's pixels.
TFrameRowValues ReadFrameRow(TBuildContext& context, int frame);

// Whether some row of the table (frame or object row) has `Cursor` = kind.
bool SomeRowUsesCursor(TFrames& frames, int kind);

}  // namespace vidlomar
