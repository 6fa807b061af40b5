#pragma once
// Where the playback controller starts on the stage: the corner or edge its
// position code names, for a row (or a column) of buttons.

namespace vidlomar {

struct TControllerSpan {
    int totalWidthPx = 0;   // of every up picture in the layout, progress bar included
    int buttonCount = 0;    // the buttons, progress bar and thumb not counted
    int buttonWidthPx = 0;  // of the reference button ("play", else "forward")
    int buttonHeightPx = 0;
};

struct TControllerStart {
    int x = 4;
    int y = 4;
};

// `position` 1 top left, 2 top right, 3 bottom left, 4 bottom right, 5 top
// centre, 6 bottom centre; any other code is top left. A vertical
// controller stacks its buttons one reference height apart.
TControllerStart ControllerStart(int position, bool vertical, const TControllerSpan& span,
                                 int movieWidthPx, int movieHeightPx);

}  // namespace vidlomar
