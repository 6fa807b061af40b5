/*
 * Turns marker texts into movie actions, and supplies the closing text, which as a plain URL takes
 * the last branch of WriteMarkerAction.
 */
#include "marker_actions.h"

#include "writer/swf_button.h"
#include "writer/swf_lib.h"

namespace vidlomar {

// The three fixed texts must match whole, while a label needs only its prefix: "[LABEL]intro" goes
// to "intro". Other text becomes a URL.
void WriteMarkerAction(TSWFLib& swf, std::string_view text) {
    constexpr std::string_view kLabel = "[LABEL]";
    TSWFButton actions(swf.LowLib());
    if (text == "[STOP]")
        actions.ActionStop();
    else if (text == "[PLAY]")
        actions.ActionPlay();
    else if (text == "[NOAUDIO]")
        actions.ActionStopSounds();
    else if (text.substr(0, kLabel.size()) == kLabel)
        actions.ActionGotoLabel(text.substr(kLabel.size()));
    else
        actions.ActionGetURL(text, "_self", 0);
    actions.WriteDoAction();
}

std::string CloseText(BuildTarget target, bool fullScreenExport) {
    if (target == BuildTarget::InternalPreview || target == BuildTarget::ProjectorExport)
        return "fscommand:quit";
    return fullScreenExport ? "javascript:window.close();window.opener.close();"
                            : "javascript:window.close();";
}

}  // namespace vidlomar
