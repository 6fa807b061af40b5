/*
 * Answers questions about an object from its stored type code: what it is called, whether it has a
 * picture file, and which commands it offers. The functions keep no state and take the raw
 * integer, so codes outside TObjectKind can reach them too.
 */
#include "editing/object_kinds.h"

#include "frames/frame_codes.h"
#include "strings/string_table.h"

namespace vidlomar {
namespace {

bool Is(int32_t type, TObjectKind kind) {
    return type == static_cast<int32_t>(kind);
}

}  // namespace

// Built from the FrameID, not the frame number: frame id 12 with sub-frame id 3 gives "Frame12.3".
std::string ObjectName(int32_t frameId, int32_t subFrameId) {
    return "Frame" + std::to_string(frameId) + "." + std::to_string(subFrameId);
}

const std::string& ObjectKindName(int32_t type) {
    // The switch has no default, so a code that is no known kind falls through to the general name
    // at the end.
    switch (static_cast<TObjectKind>(type)) {
        case TObjectKind::HighlightBox:
            return Str("KindHighlightBox");
        case TObjectKind::Image:
            return Str("KindImage");
        case TObjectKind::ClickBox:
            return Str("KindClickBox");
        case TObjectKind::Caption:
            return Str("KindCaption");
        case TObjectKind::TextEntryBox:
            return Str("KindTextEntryBox");
        case TObjectKind::RolloverCaption:
            return Str("KindRolloverCaption");
        case TObjectKind::RolloverImage:
            return Str("KindRolloverImage");
        case TObjectKind::RolloverArea:
            return Str("KindRolloverArea");
    }
    return Str("KindObject");
}

// Feedback captions have no type of their own. The fill colour marks them, so a caption with any
// other fill is an ordinary one.
bool IsFeedbackCaption(int32_t type, int32_t fillColour) {
    return Is(type, TObjectKind::Caption) &&
           (fillColour == kFailureCaptionFill || fillColour == kSuccessCaptionFill);
}

bool IsRolloverObject(int32_t type) {
    return Is(type, TObjectKind::RolloverCaption) || Is(type, TObjectKind::RolloverImage);
}

// Captions are left out although their Image field is filled too; that field holds a style image,
// which CopyObjectClip therefore does not take along.
bool HasPictureFile(int32_t type) {
    return Is(type, TObjectKind::Image) || Is(type, TObjectKind::RolloverImage);
}

bool OffersStacking(int32_t type, int32_t fillColour) {
    return !Is(type, TObjectKind::TextEntryBox) && !IsFeedbackCaption(type, fillColour) &&
           !Is(type, TObjectKind::RolloverCaption);
}

// This test and OffersStacking list the exceptions, so an unknown type code is offered both.
// OffersMerge and OpensPageWhenAdded list the kinds that qualify and refuse it.
bool OffersAttach(int32_t type) {
    return !Is(type, TObjectKind::RolloverArea) && !Is(type, TObjectKind::Caption) &&
           !Is(type, TObjectKind::RolloverCaption);
}

bool OffersMerge(int32_t type) {
    return HasPictureFile(type);
}

bool OpensPageWhenAdded(int32_t type) {
    return Is(type, TObjectKind::Caption) || Is(type, TObjectKind::RolloverCaption) ||
           Is(type, TObjectKind::ClickBox) || Is(type, TObjectKind::TextEntryBox);
}

}  // namespace vidlomar
