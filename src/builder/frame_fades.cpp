#include "frame_fades.h"

#include "engine/capture_engine.h"

namespace vidlomar {
namespace {

constexpr int kFastFade = 2;

// Step 1 places the character; the others move the object at the depth
// (step 0 of the long fade finds nothing there yet).
void FadeStep(TBuildContext& context, int shapeId, int depth, int step, int alphaAdd) {
    context.swf.PlaceWithColorTransform(shapeId, depth, true, false, step != 1,
                                        MakeColorTerms(0, 0, 0, alphaAdd), TColorTerms{});
    context.swf.ShowFrame();
}

}  // namespace

void PlaceScreenImage(TBuildContext& context, int frame, int shapeId, bool fade) {
    const int depth = frame + 1;
    if (!fade) {
        context.swf.PlaceCharacter(shapeId, depth);
        return;
    }
    if (context.env.engine.Settings().Project().FrameEffect == kFastFade) {
        for (int k = 1; k <= 4; ++k)
            FadeStep(context, shapeId, depth, k, 64 * k - 256);
    } else {
        for (int k = 0; k <= 8; ++k)
            FadeStep(context, shapeId, depth, k, 32 * k - 256);
    }
}

void FadeOutMovie(TBuildContext& context) {
    const uint32_t back = static_cast<uint32_t>(context.env.engine.Settings().Project().BackColor);
    const int id = context.swf.AddRectangle(1, 1, context.movieWidthPx + 1,
                                            context.movieHeightPx + 1, back, back, 1, 0, 0);
    context.swf.PlaceCharacter(id, kEndFadeDepth);
    for (int k = 1; k <= 8; ++k) {
        context.swf.PlaceWithColorTransform(0, kEndFadeDepth, true, false, true,
                                            MakeColorTerms(0, 0, 0, 32 * k - 1), TColorTerms{});
        context.swf.ShowFrame();
    }
}

}  // namespace vidlomar
