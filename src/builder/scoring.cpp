/*
 * Produces the action scripts that keep the score in variables of the movie and report it to the
 * page. ScoreInit zeroes the variables once, and WriteEndScore sends the totals.
 */
#include "scoring.h"

#include "engine/capture_engine.h"
#include "movie_builder.h"
#include "writer/swf_button.h"

namespace vidlomar {

// The name is pushed twice: getvar uses up one copy, and setvar needs the other beneath the new
// value.
std::string CountUp(std::string_view variable) {
    const std::string v(variable);
    return "push(" + v + "); push(" + v + "); getvar; push(1); add;  setvar;";
}

std::string ScoreReport() {
    return "push(FSCommand:correct);push(ok);getVar;getURL2;"
           "push(FSCommand:incorrect);push(wr);getVar;getURL2;"
           "push(FSCommand:attempts);push(trt);getVar;getURL2;"
           "push(FSCommand:moviename);push();push(15);getProperty;getURL2;";
}

void ScoreInit(TBuildContext& context, const TObjectRow& row) {
    // Counted before the early return, so that later tracked rows still raise questionCount once
    // the variables are set.
    if (row.audioPause)
        ++context.env.state.questionCount;
    if (!row.audioPause || context.env.state.scoringUsed)
        return;
    TSWFButton actions(context.output.swf.LowLib());
    actions.AddScript(
        "push(wr); push(0); setvar;push(ok); push(0); setvar;push(trt); push(0); setvar;");
    actions.WriteDoAction();
    context.env.state.scoringUsed = true;
}

void WriteEndScore(TBuildContext& context) {
    std::string script = ScoreReport();
    // Comes after the counts, so the page has them before it is asked for the score.
    if (context.env.engine.Settings().Project().DisplayScore)
        script += "push(FSCommand:score);push(0);getURL2;";
    TSWFButton actions(context.output.swf.LowLib());
    actions.AddScript(script);
    actions.WriteDoAction();
    context.output.swf.ShowFrame();
}

void WriteLessonEnd(TBuildContext& context) {
    TSWFButton actions(context.output.swf.LowLib());
    actions.AddScript("push(FSCommand:" + std::string(kLessonEndCommand) + "); push(); getURL2;");
    actions.WriteDoAction();
}

}  // namespace vidlomar
