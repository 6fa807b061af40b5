/*
 * Gives a controller button the actions that match its code, and builds the drag and seek scripts
 * as text. The progress bar and the drag clip work together through one variable, MouseDown on the
 * Controller clip: the bar's script sets it, and the drag script reads it to decide whether to
 * seek or just move the thumb. The loop script sends the clip back so that the variable is read
 * again.
 */
#include "controller_scripts.h"

#include "writer/swf_button.h"

namespace vidlomar {

// A code without a case, such as kThumb, leaves the button without actions.
void AddControllerActions(TSWFButton& button, int code, std::string_view label,
                          std::string_view closeText) {
    namespace c = controller_code;
    constexpr int kFrameSteps = 20;
    switch (code) {
        case c::kPause:
            button.ActionStop();
            button.ActionStopSounds();
            break;
        case c::kPlay:
            button.ActionPlay();
            break;
        case c::kBack:
            for (int i = 0; i < kFrameSteps; ++i)
                button.ActionPreviousFrame();
            break;
        case c::kRewind:
            button.ActionGotoFrame(0);
            button.ActionPlay();
            break;
        case c::kForward:
            // Stepping to a frame leaves the movie stopped, so the play action has to follow the
            // twenty steps.
            for (int i = 0; i < kFrameSteps; ++i)
                button.ActionNextFrame();
            button.ActionPlay();
            break;
        case c::kExit:
            button.ActionGetURL(closeText, "_self", 0);
            break;
        case c::kStepForward:
        case c::kStepBack:
            button.ActionGotoLabel(label);
            break;
        case c::kInfo:
            button.ActionSetTarget("INFO");
            button.ActionNextFrame();
            button.ActionSetTarget("");
            break;
        case c::kProgressBar:
            button.AddScript(ProgressBarScript());
            break;
        default:
            break;
    }
}

std::string ProgressBarScript() {
    // OutDownToIdle covers a release off the bar; without it MouseDown would stay 1 and the drag
    // clip would go on seeking.
    return "conditions(OverUpToOverDown);push(Controller:MouseDown);push(1); setVar;"
           "conditions(OverDownToOverUp&OutDownToIdle);push(Controller:MouseDown);push(0); "
           "setVar;";
}

std::string StartDragScript() {
    // startdrag takes its operands from the top of the stack: the clip name, then 1 to lock the
    // centre to the pointer, then 0 for no bounding rectangle.
    return std::string("push(0);push(1);push(") + kControllerClipName + ");startdrag;";
}

// With travelPx 200, frame 25 of 100 puts the thumb 50 pixels right of the bar. Seeking reverses
// this: with thumbCentrePx 40 and the clip at x 90, 100 * 50 / 200 gives frame 25.
std::string DragScript(int travelPx, int thumbCentrePx) {
    const std::string travel = std::to_string(travelPx);
    // position is stored before the seek, so the thumb catches up with the new frame on the
    // script's next run. Both formulas multiply before they divide, and int then drops the
    // fraction.
    return "push(position); push(" + travel + ");" +
           "push(/); push(_currentframe); getProperty;"
           "multiply; push(/); push(_totalframes); getProperty;"
           "divide; push(../BarFrame); push(_x); getProperty;"
           "add;"
           "int; setVar;"
           "push(MouseDown); getVar; push(1); equals; not;"
           "if(nearend);"
           "setTarget(..);"
           "push(frame);"
           "push(); push(_totalframes); getProperty;"
           "push(Controller); push(_x); getProperty;"
           "push(" +
           std::to_string(thumbCentrePx) +
           "); subtract;"
           "multiply;"
           "push(" +
           travel +
           ");"
           "divide; int; setVar; "
           "push(frame);"
           "getVar; push(1); less; not;"
           "if(framenotstart);"
           "   push(frame); push(1); setVar;"
           "label(framenotstart); push(/); push(_totalframes); getProperty;"
           "push(frame); getVar; less; not;"
           "if(framenotend);"
           "   push(frame); push(/); push(_totalframes); getProperty; setVar;"
           "label(framenotend); push(frame); getVar; gotoAndStop;"
           "setTarget();"
           "label(nearend);"
           "push(../thumb); push(0.0); push(position); getVar;"
           "setProperty;";
}

std::string DragLoopScript() {
    return "push(1); gotoAndPlay;";
}

}  // namespace vidlomar
