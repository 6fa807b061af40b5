/*
 * Works out the pointer's glide: PointerStepCount turns distance and speed into a number of steps,
 * and PointerStepPosition gives the place of one of them.
 */
#include "pointer_path.h"

#include <cmath>

#include "helpers.h"

namespace vidlomar {

int PointerStepCount(int x0, int y0, int x2, int y2, int mouseSpeed) {
    constexpr int kMinimumSteps = 5;
    const double dx = static_cast<double>(x0) - x2;
    const double dy = static_cast<double>(y0) - y2;
    const double root = std::sqrt(dx * dx + dy * dy);
    const double distance = std::isfinite(root) ? std::trunc(root) : 0.0;
    // At speed 100 this is about 8.02, so 500 pixels take 62 steps.
    const double pixelsPerStep = (mouseSpeed - 50) / 8.3 + 2;
    const double steps = std::trunc(distance / pixelsPerStep);
    // A speed far below the range gives a negative or endless count.
    if (!std::isfinite(steps) || steps < kMinimumSteps)
        return kMinimumSteps;
    // Capped while still a double, because converting a value beyond int's range is undefined.
    return steps > 1e6 ? 1000000 : static_cast<int>(steps);
}

TPointerPosition PointerStepPosition(int x0, int y0, int x2, int y2, int stepCount, int step,
                                     bool straight) {
    if (straight) {
        // From 0 to 10 in 5 steps the span is 4: step 2 is 2.5, rounded to 2, and step 5 is 10.
        const double span = stepCount > 1 ? stepCount - 1 : 1;
        return {static_cast<double>(x0 + RoundHalfEven((x2 - x0) / span * (step - 1))),
                static_cast<double>(y0 + RoundHalfEven((y2 - y0) / span * (step - 1)))};
    }
    // Here step 1 is already under way, at 1/stepCount; the last step gives t = 1, the end point.
    const double t = static_cast<double>(step) / stepCount;
    const double u = 1.0 - t;
    // Control point (x2, y0).
    return {x0 * u * u + 2 * t * u * x2 + x2 * t * t, y0 * u * u + 2 * t * u * y0 + y2 * t * t};
}

int PixelsToTwips(double pixels) {
    return static_cast<int>(std::trunc(pixels * 20));
}

}  // namespace vidlomar
