/*
 * Writes an object's fades as SWF frames, each moving what already stands at the depth with a new
 * alpha term: -192 leaves 63 of an opaque 255, and 0 restores it.
 */
#include "object_effects.h"

#include "writer/swf_lib.h"

namespace vidlomar {

void TEffects::Step(int depth, int alphaAdd) {
    swf_.PlaceWithColorTransform(0, depth, true, false, true, MakeColorTerms(0, 0, 0, alphaAdd),
                                 TColorTerms{});
    swf_.ShowFrame();
}

void TEffects::FadeInSteps(int depth) {
    for (const int alpha : {-192, -128, -64, 0})
        Step(depth, alpha);
}

void TEffects::FadeOutSteps(int depth) {
    for (const int alpha : {-63, -127, -191, -255})
        Step(depth, alpha);
}

void TEffects::HideStep(int depth) {
    Step(depth, -255);
}

}  // namespace vidlomar
