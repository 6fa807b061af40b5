/*
 * Decides whether an error ends in a message box or in a restarted preview. Each hook is tested
 * before it is called, so an unset one just skips its step.
 */
#include "hooks/exception_hook.h"

#include "text/text_utils.h"

namespace vidlomar {

const char* const TExceptionHook::kPreviewFailedMessage =
    "An error has occurred while previewing this movie. The Quick preview option has been turned "
    "off which can "
    "sometimes cause this error. Try repreviewing the movie. If this does not work exit from "
    "Vidlomar and try again.";

void TExceptionHook::Handle(const std::string& message) {
    std::string text = message;
    if (hooks_.Building && hooks_.Building() && ContainsIgnoreCase(message, "ACCESS")) {
        text = kPreviewFailedMessage;
        if (hooks_.EnableMainWindow)
            hooks_.EnableMainWindow();
        if (hooks_.CancelFramesRange)
            hooks_.CancelFramesRange();
        // The restart happens only while the flag is still unset; a fault that comes back after it
        // was set falls through to the message, so the preview cannot restart for ever.
        if (hooks_.CompleteRebuild && !hooks_.CompleteRebuild()) {
            if (hooks_.SetCompleteRebuild)
                hooks_.SetCompleteRebuild();
            if (hooks_.RestartPreview)
                hooks_.RestartPreview();
            return;
        }
    }
    if (hooks_.FramesTableOpen && hooks_.FramesTableOpen() && hooks_.CancelFramesRange)
        hooks_.CancelFramesRange();
    if (hooks_.ShowError)
        hooks_.ShowError(text);
}

}  // namespace vidlomar
