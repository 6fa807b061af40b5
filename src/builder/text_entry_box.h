#pragma once
// A text entry box: an edit field that the movie waits at until Enter is
// pressed with the expected answer typed (compared without letter case
// unless the box asks for it) or with the last wrong attempt; its feedback
// clips and its hint picture.

#include <string>
#include <string_view>

#include "build_context.h"
#include "object_characters.h"
#include "object_rows.h"

namespace vidlomar {

// Defines and places the field, its Enter handler and clips, and writes the
// frames the movie waits on; returns the field's id, 0 when the box has no
// area on the stage (the user is told, and the movie does not wait).
// `handlerShown`: an earlier box of the frame placed its Enter handler,
// which gives up its depth to this one's.
int PlaceTextEntryBox(TBuildContext& context, TObjectPictures& pictures, TObjectRows& rows,
                      TObjectRow& box, bool handlerShown);

// The answer as the movie's lower-casing loop leaves the typed text: A-Z
// and the Latin-1 capitals (but the multiplication sign) to their small
// letters.
std::string LowerCaseAnswer(std::string_view answer);

}  // namespace vidlomar
