#include "build_steps.h"
#include "pointer_step.h"

namespace vidlomar {
namespace {

// Counts one timeline step of the frame; returns the step's time in tenths
// of the frame's duration.
int CountTimelineStep(TFrameTiming& timing) {
    ++timing.steps;
    // A tiny or negative Timing percentage gives no duration; the frame then
    // lasts as long as its steps.
    if (timing.duration <= 0)
        timing.duration = timing.steps;
    return timing.steps * 10 / timing.duration;
}

}  // namespace

void ObjectTimelineStep(TBuildContext& context, int frame, bool timeUp) {
    const int tenths = CountTimelineStep(context.timing);
    context.objectTimeline.WalkObjects(context, frame, timeUp, tenths);
    if (context.pointer.step == 0 && context.objects.active == 0)
        PlayKeystrokes(context, frame);
    PointerStep(context, frame);
}

}  // namespace vidlomar
