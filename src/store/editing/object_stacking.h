#pragma once
// The stacking order of a frame's objects: SubFrameID, higher in front.

#include <string>
#include <string_view>

namespace vidlomar {

class TFrames;

// The commands by their menu tags.
enum class TStacking {
    SendToBack = 0,
    BringToFront = 1,
    BringForward = 2,
    SendBackward = 3,
};

// Restacks the object named `name` among the objects of its frame; rows
// whose SubFrameID changes are renamed after it, and the table is sorted on
// "FrameNumber;SubFrameID". Bring forward on the front object and send
// backward on the back one change nothing. Returns the object's Name after
// the change; empty when no row has `name`.
std::string ChangeStacking(TFrames& frames, std::string_view name, TStacking command);

}  // namespace vidlomar
