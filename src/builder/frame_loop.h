#pragma once
// One captured frame of the project becomes a run of SWF frames: its label,
// the screen image, its narration, the pointer and the object timeline, the
// padding to its duration and the end-of-frame removals.

#include <vector>

#include "build_context.h"

namespace vidlomar {

// Longest object timeline of one frame, in steps.
inline constexpr int kMaxTimelineSteps = 16000;
// Longest frame, in SWF frames: one more than the movie header counts, so
// that a frame too long is refused as such without writing more of it.
inline constexpr int kMaxFrameDuration = TSWFLowLib::kMaxFrameCount + 1;

// Builds frame `frame`; false when the build was cancelled (the frame is still
// finished).
bool BuildFrame(TBuildContext& context, int frame);

// Depths `frame`, `frame` - 1, ..., `frame` - 9 that are at least 1: the
// screen layers a full picture of that frame replaces.
std::vector<int> OlderScreenDepths(int frame);
// With exact pictures, which need no full picture every tenth frame: the
// depths of every screen layer since the last full picture, at `lastFull`.
std::vector<int> ScreenDepthsSince(int frame, int lastFull);

// SWF frames the frame lasts before the objects and the pointer add to it:
// FPS x 4 (at least 1), scaled by a non-zero Timing percentage (integer
// division, so it may become 0), within +-kMaxFrameDuration.
int FrameDurationOf(int fps, int timingPercent);

}  // namespace vidlomar
