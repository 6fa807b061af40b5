#pragma once
// The success and failure captions of a click box or text entry box: which
// exist, creating the pair, and removing what hangs on the box.

#include <cstdint>
#include <string>
#include <string_view>

#include "rtf/rich_text.h"

namespace vidlomar {

class TFrames;
class TFrameOperations;

// The captions linked to a box.
struct TFeedbackCaptions {
    bool Success = false;
    bool Failure = false;
    bool Any() const { return Success || Failure; }
};

// The captions of the box named `boxName` (none when the row is gone).
TFeedbackCaptions FeedbackCaptionsOf(TFrames& frames, std::string_view boxName);

// The texts a kind of box gives its two captions.
struct TFeedbackTexts {
    std::string Success;
    std::string Failure;
};
TFeedbackTexts ClickBoxFeedbackTexts();
TFeedbackTexts TextEntryBoxFeedbackTexts();

// Appends the failure caption at (120, 120) and the success caption at
// (100, 160) on the box's frame, linked to the box, in `style`. False when
// the box row is gone. The table's frames are `operations`' table.
bool CreateFeedbackCaptions(TFrameOperations& operations, std::string_view boxName,
                            const TFeedbackTexts& texts, const TTextStyle& style,
                            TParagraphAlign align);

// Deletes every row of the box's frame linked to it that is a success or
// failure caption, a rollover caption or image, or a rollover area. Returns
// how many went.
int DeleteFeedbackObjects(TFrames& frames, std::string_view boxName);

}  // namespace vidlomar
