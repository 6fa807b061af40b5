#pragma once
// Fades of the screen images: the new frame's picture fading in, and the
// movie fading to its background colour after the last frame.

#include "build_context.h"

namespace vidlomar {

// Places the screen shape at depth `frame` + 1, faded in over nine SWF
// frames (frame effect 0 or 1) or four (effect 2) when `fade`, else at once.
void PlaceScreenImage(TSWFLib& swf, int frame, int shapeId, bool fade, int frameEffect);

// A rectangle in the background colour over the whole stage, made opaque
// over eight SWF frames.
void FadeOutMovie(TSWFLib& swf, const TBuildPlan& plan, int backColor);

}  // namespace vidlomar
