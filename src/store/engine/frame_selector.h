#pragma once
// Selectors of TFrameOperations::FrameValue and SetFrameValue, numbered as the
// callers pass them.

namespace vidlomar {

enum class TFrameSelector : int {
    Caption = 0,  // text form only: "Frame " + number
    MouseX = 1,
    MouseY = 2,
    Active = 8,
    Transition = 9,
    Timing = 10,
    FrameID = 11,
    Sounds = 12,
    MouseActive = 13,
};

}  // namespace vidlomar
