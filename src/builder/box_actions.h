#pragma once
// The scripts of a box's actions: continue, go to a frame, go to another
// movie, open a URL, run JavaScript, send an e-mail or report the score;
// and what the page and the export learn of them (the JavaScript functions,
// the movies linked to).

#include <string>
#include <string_view>

#include "box_fields.h"
#include "box_script.h"
#include "build_context.h"
#include "object_rows.h"

namespace vidlomar {

// The action of a text entry box's answers and of a click box's last miss;
// `continueScript` is what continuing means there (also for an action code
// that names no action). True when it goes to a frame.
bool AppendActionScript(TBoxScript& script, TBuildContext& context, const TObjectRow& row,
                        const TBoxAction& action, std::string_view continueScript);

// A click box's action on a correct click; continuing goes to
// `continueLabel`.
void AppendClickAction(TBoxScript& script, TBuildContext& context, const TObjectRow& row,
                       const TBoxAction& action, std::string_view continueLabel);

// Registers `text` as the function rdK of the page and returns the URL that
// calls it, "fscommand:rdK".
std::string MakeJavaScriptCall(TMovieBuildState& state, std::string_view text);

// Adds the movie `base` (a projector, or a page with its movie) to the
// linked movies, once, with the frame that links to it.
void RecordLinkedMovie(TMovieBuildState& state, std::string_view base, bool projector,
                       int frameNumber);

// Tells the user when `text` of the box on `row` holds characters the
// movie's code page cannot carry (they would arrive as "?").
void CheckCarried(TBuildContext& context, const TObjectRow& row, std::string_view text);

// Whether the box has an area with a pixel on the stage; the user is told
// of one that has none (`kind` names the kind of box), and the build leaves
// it out, so that the movie never waits for a click or an answer no viewer
// can give.
bool BoxOnStage(TBuildContext& context, const TObjectRow& row, std::string_view kind);

// The attempts a box allows: 0 none counted (any number), a negative number
// as 1.
int AttemptLimit(int attempts);

}  // namespace vidlomar
