#pragma once
// The pointer's path through a frame: how many steps it takes and where each
// step puts it. Pure functions; positions in picture pixels.

namespace vidlomar {

struct TPointerPosition {
    double x = 0;
    double y = 0;
};

// Steps from (x0, y0) to (x2, y2) at `mouseSpeed` (50-150, 100 about 8 pixels
// per SWF frame): the whole-pixel distance over the speed's pixels per step,
// truncated, and at least 5.
int PointerStepCount(int x0, int y0, int x2, int y2, int mouseSpeed);

// Position of step k (1..stepCount). Straight: evenly spaced whole pixels
// (ties to even), step 1 at the start and the last step at the end. Curved: a
// quadratic curve through the control point (x2, y0), sideways first, with
// its fractions kept.
TPointerPosition PointerStepPosition(int x0, int y0, int x2, int y2, int stepCount, int step,
                                     bool straight);

// A pixel position as twips, the fraction truncated.
int PixelsToTwips(double pixels);

}  // namespace vidlomar
