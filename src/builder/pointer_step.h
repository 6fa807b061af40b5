#pragma once
// The mouse pointer in the movie: its shapes, its glide from the frame's
// recorded position to the next frame's, the click on arrival, and the
// keystroke images typed on the frame.

#include "build_context.h"

namespace vidlomar {

// Pointer and click-mark bounds, pixels at the normal size.
inline constexpr int kCursorWidthPx = 16;
inline constexpr int kCursorHeightPx = 24;
inline constexpr int kClickMarkWidthPx = 12;
inline constexpr int kClickMarkHeightPx = 12;
// SWF frames a click lasts.
inline constexpr int kClickFrames = 5;

// At the first built frame: the standard arrow, the click mark (with visual
// clicks) and each other pointer kind some row uses.
void DefinePointerShapes(TBuildContext& context);
// Before the frame's timeline: visibility, path and the start placement.
void StartPointer(TBuildContext& context, int frame);
// At the end of every timeline step.
void PointerStep(TBuildContext& context, int frame);
// The frame's keystroke images, each shown for KeySpeed SWF frames.
void PlayKeystrokes(TBuildContext& context, int frame);
// End of frame: removes the keystroke images and the pointer (at
// `pointerDepth`).
void EndPointer(TSWFLib& swf, const TPointerState& pointer, int pointerDepth);

}  // namespace vidlomar
