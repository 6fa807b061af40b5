#include "build_steps.h"
#include "pointer_step.h"

namespace vidlomar {

void ObjectTimelineStep(TBuildContext& context, int frame, bool timeUp) {
    ++context.stepsInFrame;
    // A tiny or negative Timing percentage gives no duration; the frame then
    // lasts as long as its steps.
    if (context.frameDuration <= 0)
        context.frameDuration = context.stepsInFrame;
    const int tenths = context.stepsInFrame * 10 / context.frameDuration;
    context.objectTimeline.WalkObjects(context, frame, timeUp, tenths);
    if (context.pointerStep == 0 && context.activeObjects == 0)
        PlayKeystrokes(context, frame);
    PointerStep(context, frame);
}

}  // namespace vidlomar
