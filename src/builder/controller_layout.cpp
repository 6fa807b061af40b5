/*
 * Turns a position code into the controller's top-left pixel, starting from the margin and moving
 * only the coordinates the code calls for.
 */
#include "controller_layout.h"

namespace vidlomar {

TControllerStart ControllerStart(int position, bool vertical, const TControllerSpan& span,
                                 int movieWidthPx, int movieHeightPx) {
    constexpr int kMarginPx = 4;
    const bool right = position == 2 || position == 4;
    const bool bottom = position == 3 || position == 4 || position == 6;
    const bool centre = position == 5 || position == 6;
    TControllerStart start{kMarginPx, kMarginPx};
    if (vertical) {
        // Five buttons 20 pixels high on a stage of 300 start at 300 - 100 - 4 = 196.
        if (bottom)
            start.y = movieHeightPx - span.buttonCount * span.buttonHeightPx - kMarginPx;
        if (centre)
            start.x = movieWidthPx / 2 - span.buttonWidthPx / 2;
        if (right)
            start.x = movieWidthPx - span.buttonWidthPx - kMarginPx;
        return start;
    }
    if (bottom)
        start.y = movieHeightPx - span.buttonHeightPx - kMarginPx;
    // No code is both centre and right, so the order of these tests does not matter.
    if (centre)
        start.x = movieWidthPx / 2 - span.totalWidthPx / 2;
    if (right)
        start.x = movieWidthPx - span.totalWidthPx - kMarginPx;
    return start;
}

}  // namespace vidlomar
