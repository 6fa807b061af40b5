/*
 * Builds a click box out of two stacked buttons and the scripts they run. PlaceClickBox reads the
 * box's fields, makes the feedback clips, fixes the frame's continue label and then writes the
 * scripts that jump to it. The object state in the context links this with ClickPauseSequence:
 * placing a box can mark a pause as pending and names the label, and the pause sequence later
 * clears the mark and writes the label into the timeline.
 */
#include "click_box.h"

#include "box_actions.h"
#include "box_fields.h"
#include "build_texts.h"
#include "feedback_sprites.h"
#include "rollover_area.h"
#include "scoring.h"
#include "strings/string_table.h"
#include "writer/swf_action.h"
#include "writer/swf_button.h"
#include "writer/swf_lib.h"

namespace vidlomar {
namespace {

constexpr int kMissButtonDepthOffset = -125;
constexpr int kUnlimitedClicks = 9999;

// Wrong clicks count while attempts remain; the last one counts the box as
// answered wrong, resets the attempts, goes on and runs the miss action.
void AppendMissScript(TBoxScript& script, TBuildContext& context, const TObjectRow& box,
                      const TBoxFields& fields, const TBoxNames& names, bool showFailure) {
    // The label at the end of the script, where a miss lands while attempts remain.
    const std::string attemptsLeft = names("oc");
    // Shown first: the miss action may leave the frame and its clips.
    if (showFailure)
        script << ShowFeedback(names("xx"));
    if (box.audioPause) {
        // The counter goes up before it is compared. With a limit of 3, the first two misses give
        // 1 and 2, are less than 3 and jump to the stop; the third falls through, counts the box
        // as wrong and sets the counter back to 0. A limit of 0 means no limit, for which 9999
        // stands in.
        const int limit = AttemptLimit(fields.mouseX);
        script << CountUp("rt") << CountUp("trt") << "push(rt); getvar; push("
               << std::to_string(limit == 0 ? kUnlimitedClicks : limit) << "); less; if("
               << attemptsLeft << ");" << CountUp("wr") << "push(rt); push(0); setvar;"
               << "gotoLabel(" << context.objects.continueLabel << ");";
    }
    AppendActionScript(script, context, box, fields.onMiss, "");
    if (box.audioPause)
        script << " label(" << attemptsLeft << ");stop;";
}

// An invisible button over the whole stage, under the box.
void PlaceMissButton(TBuildContext& context, const TObjectRow& box, const TBoxScript& script) {
    TSWFLib& swf = context.output.swf;
    // The lower depth leaves clicks on the box's area to the box's own button.
    const int depth = box.Depth() + kMissButtonDepthOffset;
    const int stage = swf.AddRectangle(1, 1, ClampSize(context.plan.movieWidthPx),
                                       ClampSize(context.plan.movieHeightPx), 0, 0, 1, 0, 0);
    TSWFButton button(swf.LowLib());
    swf.AddButtonRecord(button, true, true, false, false, stage, depth);
    script.AddTo(button);
    button.WriteDefineButton();
    swf.PlaceCharacter(button.CharacterId(), depth);
    // The box itself is tracked by the id PlaceClickBox returns; this second button needs its own
    // entry to leave the stage.
    context.objects.removals.push_back(depth);
}

}  // namespace

int PlaceClickBox(TBuildContext& context, TObjectPictures& pictures, TObjectRows& rows,
                  TObjectRow& box) {
    // A box refused here takes no number from the counter and marks no pause.
    if (!BoxOnStage(context, box, Str("BuildClickBoxName")))
        return 0;
    TSWFLib& swf = context.output.swf;
    TObjectState& objects = context.objects;
    const TBoxNames names(box, ++objects.clickBoxCounter);
    if (box.fullColor)
        objects.clickPausePending = true;
    ScoreInit(context, box);
    const TBoxFields fields = ReadBoxFields(context.env.frames, box);

    const int shape = DefineAreaShape(swf, box);
    const TFeedback feedback = FeedbackSprites(context, pictures, rows, box, names);
    // Every box of the frame goes on at the same label, the one the pause writes.
    if (objects.continueLabel.empty())
        objects.continueLabel = names("ac");

    TSWFButton button(swf.LowLib());
    AddAreaRecords(context, button, box, shape);
    TBoxScript script;
    script << "conditions(OverUpToOverDown);";
    // A right click also puts the attempt counter back to 0, as the last wrong one does.
    if (box.audioPause)
        script << CountUp("ok") << "push(rt); push(0); setvar;";
    if (feedback.success)
        script << ShowFeedback(names("ok"));
    // The continue label must be settled by now: this action and the miss script below both take
    // it.
    AppendClickAction(script, context, box, fields.onSuccess, objects.continueLabel);
    script.AddTo(button);
    button.WriteDefineButton2();

    // Without a pause or a failure caption there is no miss button, and the box's miss action is
    // not written.
    if (box.audioPause || feedback.failure) {
        TBoxScript miss;
        AppendMissScript(miss, context, box, fields, names, feedback.failure);
        PlaceMissButton(context, box, miss);
    }
    swf.PlaceCharacter(button.CharacterId(), box.Depth());
    return button.CharacterId();
}

void ClickPauseSequence(TBuildContext& context, const TObjectRow& box) {
    TSWFLib& swf = context.output.swf;
    TObjectState& objects = context.objects;
    objects.clickPausePending = false;
    swf.ShowFrame();
    swf.AddSingleAction(swf_action::kStop);
    swf.ShowFrame();
    // Usually PlaceClickBox has named the label already, and the scripts jump to that name.
    if (objects.continueLabel.empty())
        objects.continueLabel = TBoxNames(box, objects.clickBoxCounter)("ac");
    swf.LowLib().WriteFrameLabel(objects.continueLabel);
    swf.AddSingleAction(swf_action::kPlay);
    if (ReadBoxFields(context.env.frames, box).straightPath)
        swf.AddSingleAction(swf_action::kStopSounds);
    swf.ShowFrame();
    // Written after the last ShowFrame, so the sound belongs to the frame that follows the pause.
    if (context.output.clickSound)
        context.output.clickSound->WriteStartSound();
}

}  // namespace vidlomar
