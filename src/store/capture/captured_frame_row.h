#pragma once
// The fields of a recorded frame's row.

#include "frames/frames.h"

namespace vidlomar {

// Fills the row being appended or inserted as a recorded frame `frameId`
// (FrameID and FrameNumber alike), with the pointer at (`mouseX`, `mouseY`)
// of the capture area and `clickKind` as its Sounds; the caller posts it.
void FillCapturedFrameRow(TFrames& table, int frameId, int mouseX, int mouseY, int clickKind);

}  // namespace vidlomar
