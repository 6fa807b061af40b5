#pragma once
// Deleting an object with the objects that belong to it.

#include <string_view>

namespace vidlomar {

class TFrames;

// Deletes the object named `name`. With a click box, text entry box, rollover
// caption or rollover image go the rows of its frame linked to it that are
// success or failure captions, rollover captions or images, or rollover
// areas; with a rollover area goes the rollover caption or image of its frame
// that it reveals. Returns how many rows went; 0 when no row has that name.
int DeleteObject(TFrames& frames, std::string_view name);

// Deletes only the row named `name` (a cut object leaving its frame). False
// when no row has that name.
bool DeleteObjectRow(TFrames& frames, std::string_view name);

}  // namespace vidlomar
