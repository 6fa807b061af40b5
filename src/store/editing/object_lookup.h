#pragma once
// Finding an object's row by the name its canvas box carries.

#include <string_view>

namespace vidlomar {

class TFrames;

// Moves the cursor to the object row named `name` ("Frame" + FrameID + "." +
// SubFrameID). When no row has that Name, the text after "Frame" is read as
// FrameID and SubFrameID and that row, when there is one, takes the name.
// False when neither finds a row; the table's index is left as it was.
bool LocateObject(TFrames& frames, std::string_view name);

}  // namespace vidlomar
