#include "preview_marks.h"

#include <string>

#include "writer/swf_button.h"
#include "writer/swf_lib.h"

namespace vidlomar {
namespace {

namespace a = swf_action;

void WriteFrameMark(TSWFLib& swf, int frameIndex) {
    TSWFButton actions(swf.LowLib());
    actions.ActionGetURL("FSCommand:" + std::string(kPreviewFrameCommand),
                         std::to_string(frameIndex), 4);
    actions.WriteDoAction();
}

// Without a seek parameter nothing happens; else GotoFrame2 (frames from 1)
// to the parameter + 1, playing when the play parameter is "1".
void WriteSeek(TSWFLib& swf) {
    const std::string seek(kPreviewSeekParameter);
    TSWFButton actions(swf.LowLib());
    actions.ActionPush(seek);
    actions.ActionSimple(a::kGetVariable);
    actions.ActionPush("");
    actions.ActionSimple(a::kStringEquals);
    actions.ActionIf("end");
    actions.ActionPush(seek);
    actions.ActionSimple(a::kGetVariable);
    actions.ActionPush("1");
    actions.ActionSimple(a::kAdd);
    actions.ActionPush(std::string(kPreviewPlayParameter));
    actions.ActionSimple(a::kGetVariable);
    actions.ActionPush("1");
    actions.ActionSimple(a::kStringEquals);
    actions.ActionIf("play");
    actions.ActionGotoAndStop();
    actions.ActionJump("end");
    actions.SetPendingLabel("play");
    actions.ActionGotoAndPlay();
    // Something harmless to land on: the stack goes with the action list.
    actions.SetPendingLabel("end");
    actions.ActionPush("");
    actions.ResolveJumps();
    actions.WriteDoAction();
}

}  // namespace

void AddPreviewMarks(TSWFLib& swf) {
    swf.SetFrameMark([&swf](int frameIndex) {
        WriteFrameMark(swf, frameIndex);
        // After the mark, so that the frame jumped to reports last.
        if (frameIndex == 0)
            WriteSeek(swf);
    });
}

}  // namespace vidlomar
