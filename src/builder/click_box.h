#pragma once
// A click box: a button over its area whose click is the right answer, a
// button over the whole stage under it whose click is a wrong attempt, the
// clips of its feedback captions, and the pause that holds the movie until
// the click.

#include "build_context.h"
#include "object_characters.h"
#include "object_rows.h"

namespace vidlomar {

// Defines and places the box's buttons and clips; returns the box's button
// id, 0 when the box has no area on the stage (the user is told).
int PlaceClickBox(TBuildContext& context, TObjectPictures& pictures, TObjectRows& rows,
                  TObjectRow& box);

// A pausing click box leaves: the movie stops on a frame of its own until a
// script goes to the frame's continue label, where it plays on.
void ClickPauseSequence(TBuildContext& context, const TObjectRow& box);

}  // namespace vidlomar
