#pragma once
// A rollover area: a button over the area that plays the movie clip of the
// rollover caption or image it names (Link) in when the pointer enters and
// out when it leaves.

#include "build_context.h"
#include "object_characters.h"
#include "object_rows.h"

namespace vidlomar {

class TSWFButton;

// Defines the area's button (with the clip of its target, placed at the
// target's depth + 2100 and removed at the end of the frame) and places the
// button at the area's depth; returns the button's id. An area whose Link
// names no row gets a button without a script.
// The area's own shape at (Left + 3, Top + 3): a highlight box when it has a
// visible style (Transparency below 100 and a Transition text), else clear.
int DefineAreaShape(TSWFLib& swf, const TObjectRow& area);
// The button's records at the area's depth: `shape` in every state and,
// with visual clicks, the click colour over it while pressed.
void AddAreaRecords(TBuildContext& context, TSWFButton& button, const TObjectRow& area, int shape);

int PlaceRolloverArea(TBuildContext& context, TObjectPictures& pictures, TObjectRows& rows,
                      TObjectRow& area);

}  // namespace vidlomar
