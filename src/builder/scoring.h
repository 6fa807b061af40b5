#pragma once
// The score of a simulation: the movie's variables ok (right answers), wr
// (boxes answered wrong to their last attempt), rt (attempts on the current
// box) and trt (attempts in all), set once per build, and the FSCommands
// that report them to the page.

#include <string>
#include <string_view>

#include "build_context.h"
#include "object_rows.h"

namespace vidlomar {

// "push(v); push(v); getvar; push(1); add;  setvar;": v grows by one.
std::string CountUp(std::string_view variable);
// The FSCommands correct, incorrect and attempts with their counts, then
// moviename with the movie's address.
std::string ScoreReport();
// A DoAction that sets wr, ok and trt to 0 for the first row of the build
// that tracks its response (AudioPause).
void ScoreInit(TBuildContext& context, const TObjectRow& row);
// The report at the end of the movie, with the FSCommand score when the
// project displays the score; then a frame.
void WriteEndScore(TBuildContext& context);
// The FSCommand that tells the page the movie reached its end, in the
// current frame.
void WriteLessonEnd(TBuildContext& context);

}  // namespace vidlomar
