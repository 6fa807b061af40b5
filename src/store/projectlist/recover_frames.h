#pragma once
// Rebuilding the frame rows of a damaged project from the picture files left
// in its data folder.

#include <string>

namespace vidlomar {

class TCaptureEngine;

// The picture file of frame id `frameId` in the open project's data folder.
std::string RecoveredFramePicturePath(TCaptureEngine& engine, int frameId);

// For a project that opened with exactly one frame: for frame ids 1, 2, 3, ...
// whose picture file exists and that have no row, appends a frame row (that
// id, the next frame number, SubFrameID 1); stops at the eleventh id without
// a picture (counted over the whole run, not in a row). Then rebuilds the
// frame list. Returns the number of rows added; 0, changing nothing, unless
// the project has exactly one frame.
int RecoverFrames(TCaptureEngine& engine);

}  // namespace vidlomar
