#pragma once
// The success and failure captions of a box: each a movie clip that waits,
// empty, on its first frame until the box's script steps it on ("next;
// play;"), then shows the caption for its Timing and goes back to wait.

#include <string>

#include "box_fields.h"
#include "build_context.h"
#include "object_characters.h"
#include "object_rows.h"

namespace vidlomar {

struct TFeedback {
    bool success = false;  // a success clip was placed, named names("ok")
    bool failure = false;  // a failure clip was placed, named names("xx")
};

// Builds the clips of the feedback captions linked to `owner` that follow
// it in table order and places them by name; their depths are removed at
// the end of the frame.
TFeedback FeedbackSprites(TBuildContext& context, TObjectPictures& pictures, TObjectRows& rows,
                          const TObjectRow& owner, const TBoxNames& names);

// "setTarget(name);next; play;setTarget();": the clip shows its caption.
std::string ShowFeedback(const std::string& name);

}  // namespace vidlomar
