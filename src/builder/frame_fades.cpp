/*
 * Writes fades as runs of SWF frames in which one object's alpha offset rises step by step, for a
 * new screen image or for a rectangle that covers the finished movie.
 */
#include "frame_fades.h"

#include "writer/swf_lib.h"

namespace vidlomar {
namespace {

constexpr int kFastFade = 2;

// Step 1 places the character; the others move the object at the depth
// (step 0 of the long fade finds nothing there yet).
void FadeStep(TSWFLib& swf, int shapeId, int depth, int step, int alphaAdd) {
    swf.PlaceWithColorTransform(shapeId, depth, true, false, step != 1,
                                MakeColorTerms(0, 0, 0, alphaAdd), TColorTerms{});
    swf.ShowFrame();
}

}  // namespace

void PlaceScreenImage(TSWFLib& swf, int frame, int shapeId, bool fade, int frameEffect) {
    const int depth = frame + 1;
    if (!fade) {
        swf.PlaceCharacter(shapeId, depth);
        return;
    }
    if (frameEffect == kFastFade) {
        // The alpha offsets are -192, -128, -64 and 0, so the last step shows the picture
        // unchanged.
        for (int k = 1; k <= 4; ++k)
            FadeStep(swf, shapeId, depth, k, 64 * k - 256);
    } else {
        // The offsets run from -256 to 0 in steps of 32.
        for (int k = 0; k <= 8; ++k)
            FadeStep(swf, shapeId, depth, k, 32 * k - 256);
    }
}

void FadeOutMovie(TSWFLib& swf, const TBuildPlan& plan, int backColor) {
    const uint32_t back = static_cast<uint32_t>(backColor);
    const int id =
        swf.AddRectangle(1, 1, plan.movieWidthPx + 1, plan.movieHeightPx + 1, back, back, 1, 0, 0);
    swf.PlaceCharacter(id, kEndFadeDepth);
    for (int k = 1; k <= 8; ++k) {
        // Character 0 with the move flag changes the rectangle already at this depth. The offset
        // climbs from 31 to 255, which makes the last step opaque.
        swf.PlaceWithColorTransform(0, kEndFadeDepth, true, false, true,
                                    MakeColorTerms(0, 0, 0, 32 * k - 1), TColorTerms{});
        swf.ShowFrame();
    }
}

}  // namespace vidlomar
