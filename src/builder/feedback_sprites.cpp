/*
 * Turns the feedback captions linked to a box into movie clips that wait unseen, and supplies the
 * script text that sets one going. FeedbackSprites scans the rows from the owner on, has each
 * matching caption drawn, wraps the shape in a sprite and places at most one success and one
 * failure clip. Their depths go into the shared removals list, which the frame loop empties once
 * the frame has run its time.
 */
#include "feedback_sprites.h"

#include <algorithm>

#include "build_sprites.h"
#include "frame_loop.h"
#include "object_effects.h"
#include "writer/swf_action.h"
#include "writer/swf_button.h"
#include "writer/swf_lib.h"

namespace vidlomar {
namespace {

constexpr int kFeedbackFailure = 1;
constexpr int kCaptionDepthOffset = 3050;
constexpr int kSuccessDepthOffset = 3051;
constexpr int kFailureDepthOffset = 3101;
constexpr int kLastDepth = 0xFFFF;

// b: the caption's frame and place; a frame numbered too high for a 16-bit
// depth keeps the place alone.
int FeedbackBase(const TObjectRow& caption) {
    // Frame 7 with subFrameId 2 gives 37, so its success clip lies at depth 3088 and its failure
    // clip at 3138.
    const long long base = static_cast<long long>(caption.frameId) * 5 + caption.subFrameId;
    // The failure offset is the largest of the three, so a base that passes here fits the other
    // two as well.
    if (base >= 0 && base + kFailureDepthOffset <= kLastDepth)
        return static_cast<int>(base);
    return std::clamp(caption.subFrameId, 0, kLastDepth - kFailureDepthOffset);
}

// Stopped and empty, then the caption for its Timing with its fades, then
// back to the first frame.
int BuildCaptionSprite(TBuildContext& context, const TObjectRow& caption, int shape, int depth) {
    TSWFLib sprite;
    TEffects effects(caption, sprite);
    // The stop belongs to the empty first frame, so the clip holds there until a script steps it
    // on.
    sprite.AddSingleAction(swf_action::kStop);
    sprite.ShowFrame();
    sprite.PlaceCharacter(shape, depth);
    if (effects.FadesIn())
        effects.FadeInSteps(depth);
    // A negative Timing adds no frames, and a huge one is cut to the object timeline's limit.
    for (int i = std::clamp(caption.timing, 0, kMaxTimelineSteps); i > 0; --i)
        sprite.ShowFrame();
    if (effects.FadesOut())
        effects.FadeOutSteps(depth);
    sprite.RemoveObject(depth);
    // The button object serves here just to collect an action and write it as a DoAction record.
    // Frame 0 is the first frame, where the stop holds the clip again.
    TSWFButton back(sprite.LowLib());
    back.ActionGotoFrame(0);
    back.WriteDoAction();
    sprite.ShowFrame();
    return FinishSprite(context.output.swf, sprite);
}

}  // namespace

TFeedback FeedbackSprites(TBuildContext& context, TObjectPictures& pictures, TObjectRows& rows,
                          const TObjectRow& owner, const TBoxNames& names) {
    int successId = -1;
    int failureId = -1;
    int successDepth = 0;
    int failureDepth = 0;
    std::vector<TObjectRow>& all = rows.Rows();
    // The index comes from pointer subtraction, so owner must be an element of this very vector,
    // not a copy of the row.
    const auto from = static_cast<size_t>(&owner - all.data());
    for (size_t i = from; i < all.size(); ++i) {
        TObjectRow& caption = all[i];
        if (!caption.IsFeedbackCaption() || !caption.link || *caption.link != owner.uniqueId)
            continue;
        const int shape = DefineCaption(context, pictures, caption);
        if (shape == 0)
            continue;
        const int base = FeedbackBase(caption);
        const int id = BuildCaptionSprite(context, caption, shape, base + kCaptionDepthOffset);
        // In a feedback caption fillColour tells the kind: 1 is failure, anything else success. A
        // later caption of the same kind replaces the earlier id and depth, so the last one is
        // placed.
        if (caption.fillColour == kFeedbackFailure) {
            failureId = id;
            failureDepth = base + kFailureDepthOffset;
        } else {
            successId = id;
            successDepth = base + kSuccessDepthOffset;
        }
    }
    TObjectState& objects = context.objects;
    TSWFLib& swf = context.output.swf;
    TFeedback placed;
    if (successId != -1) {
        objects.successSpriteId = successId;
        swf.PlaceNamed(names("ok"), successId, successDepth, Twips(0), Twips(0));
        objects.removals.push_back(successDepth);
        placed.success = true;
    }
    if (failureId != -1) {
        objects.failureSpriteId = failureId;
        swf.PlaceNamed(names("xx"), failureId, failureDepth, Twips(0), Twips(0));
        objects.removals.push_back(failureDepth);
        placed.failure = true;
    }
    return placed;
}

std::string ShowFeedback(const std::string& name) {
    // next leaves the frame that holds the stop, and play then lets the clip run through its
    // caption.
    return "setTarget(" + name + ");next; play;setTarget();";
}

}  // namespace vidlomar
