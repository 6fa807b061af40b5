#pragma once
// A rollover area: a button over the area that plays the movie clip of the
// rollover caption or image it names (Link) in when the pointer enters and
// out when it leaves.

#include "build_context.h"
#include "object_characters.h"
#include "object_rows.h"

namespace vidlomar {

// Defines the area's button (with the clip of its target, placed at the
// target's depth + 2100 and removed at the end of the frame) and places the
// button at the area's depth; returns the button's id. An area whose Link
// names no row gets a button without a script.
int PlaceRolloverArea(TBuildContext& context, TObjectPictures& pictures, TObjectRows& rows,
                      TObjectRow& area);

}  // namespace vidlomar
