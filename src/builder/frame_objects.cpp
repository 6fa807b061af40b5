/*
 * Takes the objects of a frame through their life on the main timeline: Waiting, FadingIn or
 * straight to Shown, then Leaving and Gone. WalkObjects runs once per timeline step and moves each
 * row by at most one action, while the counters in context.objects tell the frame loop whether to
 * go on. StartFrame must come first: it loads the rows at the first frame and later clears what
 * the last frame left. Changed rows are marked and written back to the frames table after a walk.
 */
#include "frame_objects.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "caption_renderer.h"
#include "engine/capture_engine.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "gfx/gfx_lib.h"
#include "rollover_area.h"
#include "writer/swf_lib.h"

namespace vidlomar {
namespace {

// Steps of a full fade: row.anim climbs to this while fading in and counts down from it while
// fading out.
constexpr int kFullAnim = 16;
// One fixed depth, in the gap the controller button codes leave between 32007 and 32009.
constexpr int kEnterHandlerDepth = 32008;
constexpr int kHintDepthOffset = -50;
constexpr int kMissButtonDepthOffset = -125;
constexpr int kStayOnScreen = -1;  // Timing of an image or box that stays

bool Is(const TObjectRow& row, TObjectKind kind) {
    return row.type == static_cast<int>(kind);
}

// Shown at D + 1000 and removed from there.
bool HasTopDepth(const TObjectRow& row) {
    return Is(row, TObjectKind::HighlightBox) || Is(row, TObjectKind::Image) || row.IsCaption() ||
           Is(row, TObjectKind::RolloverArea);
}

TColorTerms AlphaAdd(int alpha) {
    return MakeColorTerms(0, 0, 0, alpha);
}

void Move(TSWFLib& swf, int depth, int alpha) {
    // Character 0 with the move flag changes the colour of whatever is already at the depth.
    swf.PlaceWithColorTransform(0, depth, true, false, true, AlphaAdd(alpha), TColorTerms{});
}

// The caption's copy at D: its shadow, black and mostly clear, 3 pixels
// right and down; a plain copy when it casts none.
void PlaceShadow(TSWFLib& swf, const TObjectRow& row) {
    // Adding -255 to each colour gives black, and -220 leaves an opaque pixel an alpha of 35 out
    // of 255.
    if (CastsDropShadow(row.image))
        swf.PlaceWithAddColor(row.swfId, row.Depth(), 3, 3, false,
                              MakeColorTerms(-255, -255, -255, -220));
    else
        swf.PlaceCharacter(row.swfId, row.Depth());
}

// A character to place: not a caption left undrawn, not a missing picture.
bool HasCharacter(const TObjectRow& row) {
    return row.swfId != 0 && row.swfId != kMissingImageId;
}

int Percent(int value) {
    return std::clamp(value, 0, 100);
}

}  // namespace

int LingerSteps(int timing, int fps) {
    // At 30 FPS a timing of 50 becomes 35, at 20 FPS it stays 50, and at 10 FPS it grows to 65.
    // The clamp keeps the conversion to int in range; a result below 1 means no lingering at all.
    const double steps = static_cast<double>(timing) - std::trunc((fps - 20.0) * 1.5);
    return static_cast<int>(
        std::clamp(steps, static_cast<double>(INT_MIN / 2), static_cast<double>(INT_MAX / 2)));
}

// pictures_ refers to the object gfx_ owns, so gfx_ has to be declared, and thereby built, first.
TFrameObjects::TFrameObjects(TCaptionRenderer* captions, TInteractionSteps& interaction)
    : gfx_(std::make_unique<TGFXLib>()),
      pictures_{.gfx = *gfx_, .captions = captions},
      interaction_(interaction) {}

// Defined here because destroying the owned TGFXLib needs its full type, which this file includes.
TFrameObjects::~TFrameObjects() = default;

void TFrameObjects::StartFrame(TBuildContext& context, int frame) {
    if (frame == context.plan.firstFrame) {
        // Loaded once per build, so the modes and links of the rows carry over from frame to
        // frame. The interaction steps then work on the same rows and pictures.
        rows_.Load(context.env.frames);
        interaction_.UseObjects(rows_, pictures_);
        previousFrame_ = 0;
    } else {
        ClearLeftovers(context);
    }
    // Changed only after ClearLeftovers, which looks up the rows of the frame just finished.
    previousFrame_ = frame;
    TObjectState& objects = context.objects;
    // Reset after the leftovers are gone, which is why ClearLeftovers does not count them down
    // itself.
    objects.active = 0;
    objects.fadingIn = 0;
    objects.captionsShown = 0;
    objects.waiting = false;
}

// A frame cut short at the step limit leaves objects on screen; they go
// before the next frame's objects take their depths.
void TFrameObjects::ClearLeftovers(TBuildContext& context) {
    TSWFLib& swf = context.output.swf;
    for (const size_t index : rows_.OfFrame(previousFrame_)) {
        TObjectRow& row = rows_.Rows()[index];
        // A Waiting row was never placed. A Gone row is either removed already or an image or
        // highlight box meant to stay on screen.
        if (row.obMode == TObMode::Waiting || row.obMode == TObMode::Gone)
            continue;
        swf.RemoveObject(row.Depth());
        if (HasTopDepth(row))
            swf.RemoveObject(row.TopDepth());
        row.obMode = TObMode::Gone;
        row.changed = true;
    }
    rows_.WriteBack(context.env.frames);
}

void TFrameObjects::WalkObjects(TBuildContext& context, int frame, bool timeUp, int tenths) {
    TObjectState& objects = context.objects;
    // Rows are handled in table order, so a later row sees in the same step what an earlier one
    // changed, such as a caption that has just gone.
    for (const size_t index : rows_.OfFrame(frame)) {
        TObjectRow& row = rows_.Rows()[index];
        if (!row.OnMainTimeline())
            continue;
        switch (row.obMode) {
            case TObMode::Waiting:
                if (context.timing.steps >= row.startTime && DependencyReady(row)) {
                    // A caption held back below leaves this flag false, yet the frame goes on,
                    // because the caption on screen still counts as active.
                    objects.waiting = false;
                    // A caption waits for the one shown before it to go.
                    if (!(row.IsCaption() && objects.captionsShown > 0))
                        PlaceObject(context, row);
                } else {
                    objects.waiting = true;
                }
                break;
            case TObMode::FadingIn:
                FadeInStep(context, row);
                break;
            case TObMode::Shown:
            case TObMode::Leaving:
                // The start is compared with the timeline's steps, the end with `tenths`. Once the
                // end is reached, LeaveStep runs on each walk until the row is Gone.
                if (tenths >= row.endTime)
                    LeaveStep(context, row, timeUp);
                break;
            case TObMode::Gone:
                break;
        }
    }
    rows_.WriteBack(context.env.frames);
}

void TFrameObjects::EndScoreScript(TBuildContext& context) {
    interaction_.EndScoreScript(context);
}

// Tells whether the object this row is linked to has got far enough for the row to appear. A row
// without a link, or with a link to no known object, need not wait.
bool TFrameObjects::DependencyReady(const TObjectRow& row) {
    if (!row.link)
        return true;
    const TObjectRow* found = rows_.ByUniqueId(*row.link);
    if (!found)
        return true;
    // Two objects linked to each other would wait for ever, so such a pair does not hold either
    // back.
    if (Is(*found, TObjectKind::RolloverCaption) || Is(*found, TObjectKind::RolloverImage) ||
        (found->link && *found->link == row.uniqueId))
        return true;
    const bool interactive = Is(row, TObjectKind::ClickBox) || Is(row, TObjectKind::TextEntryBox) ||
                             Is(row, TObjectKind::RolloverArea);
    // Interactive objects wait until the other has finished fading in; the rest may start as soon
    // as it has been placed.
    if (interactive)
        return found->obMode != TObMode::Waiting && found->obMode != TObMode::FadingIn;
    return found->obMode != TObMode::Waiting;
}

void TFrameObjects::PlaceObject(TBuildContext& context, TObjectRow& row) {
    TSWFLib& swf = context.output.swf;
    TObjectState& objects = context.objects;
    int id = 0;
    const bool textEntry = Is(row, TObjectKind::TextEntryBox);
    switch (static_cast<TObjectKind>(row.type)) {
        case TObjectKind::HighlightBox:
            id = DefineHighlightBox(swf, row);
            break;
        case TObjectKind::Image:
            id = DefineImage(context, pictures_, row);
            // An image that does not fade in is placed here. If it will fade out it goes to the
            // top depth, where LeaveStep changes it. A transparency of 50 gives an alpha offset of
            // -128, and 100 gives 0.
            if (!row.FadesIn() && id != kMissingImageId) {
                const int depth = row.FadesOut() ? row.TopDepth() : row.Depth();
                swf.PlaceWithColorTransform(id, depth, true, false, false,
                                            AlphaAdd(Percent(row.transparency) * 256 / 100 - 256),
                                            TColorTerms{});
            }
            break;
        case TObjectKind::Caption:
            id = DefineCaption(context, pictures_, row);
            break;
        case TObjectKind::ClickBox:
            id = interaction_.PlaceClickBox(context, row);
            break;
        case TObjectKind::RolloverArea:
            id = PlaceRolloverArea(context, pictures_, rows_, row);
            break;
        case TObjectKind::TextEntryBox:
            id = interaction_.PlaceTextEntryBox(context, row);
            row.obMode = TObMode::Shown;
            break;
        default:
            // No object of this kind exists; it takes no time.
            row.obMode = TObMode::Gone;
            row.changed = true;
            return;
    }
    row.swfId = id;
    // A text entry box has been set to Shown above and takes no part in fades.
    if (!textEntry) {
        if (row.FadesIn()) {
            row.obMode = TObMode::FadingIn;
            ++objects.fadingIn;
        } else {
            row.obMode = TObMode::Shown;
            if (Is(row, TObjectKind::Image) && row.FadesOut())
                row.anim = kFullAnim;
            if (Is(row, TObjectKind::HighlightBox) || row.IsCaption()) {
                // Starts at the full count, so that a later fade-out begins from full opacity.
                row.anim = kFullAnim;
                // A caption left undrawn has id 0: nothing is placed, but the row still takes its
                // time on the timeline.
                if (id != 0)
                    swf.PlaceCharacter(id, row.TopDepth());
                if (id != 0 && row.IsCaption() && CastsDropShadow(row.image))
                    PlaceShadow(swf, row);
            }
        }
    }
    row.timeAnim = LingerSteps(row.timing, context.env.engine.Settings().Project().FPS);
    row.changed = true;
    // Balanced in Remove, or in LeaveStep for objects that stay; a missed count would keep the
    // frame running to its step limit.
    ++objects.active;
    if (row.IsCaption())
        ++objects.captionsShown;
}

void TFrameObjects::FadeInStep(TBuildContext& context, TObjectRow& row) {
    TSWFLib& swf = context.output.swf;
    // Relies on anim being 0 before the fade: step 1 places the character, later steps move it.
    // The alpha offset goes from -240 at step 1 to 0 at step 16.
    ++row.anim;
    row.changed = true;
    if (HasCharacter(row)) {
        swf.PlaceWithColorTransform(row.swfId, row.TopDepth(), true, false, row.anim != 1,
                                    AlphaAdd(16 * row.anim - 256), TColorTerms{});
        // The copy below joins at step 3, when the caption on top has reached an offset of -208.
        if (row.IsCaption() && row.anim == 3)
            PlaceShadow(swf, row);
    }
    // An image stops at its own transparency: 50 ends after 8 steps at an offset of -128, the
    // value PlaceObject uses without a fade. At least one step runs, even for 0.
    const int end = Is(row, TObjectKind::Image)
                        ? std::max(1, Percent(row.transparency) * kFullAnim / 100)
                        : kFullAnim;
    if (row.anim >= end) {
        row.obMode = TObMode::Shown;
        --context.objects.fadingIn;
    }
}

void TFrameObjects::LeaveStep(TBuildContext& context, TObjectRow& row, bool timeUp) {
    TSWFLib& swf = context.output.swf;
    row.changed = true;
    if (row.obMode == TObMode::Shown) {
        // A rollover area stays as long as the frame's own time.
        if (Is(row, TObjectKind::RolloverArea) && !timeUp)
            return;
        row.obMode = TObMode::Leaving;
    }
    // Marked Gone without a call to Remove, so the object stays on screen, and ClearLeftovers
    // passes over it as well.
    if (row.timing == kStayOnScreen &&
        (Is(row, TObjectKind::Image) || Is(row, TObjectKind::HighlightBox))) {
        row.obMode = TObMode::Gone;
        --context.objects.active;
        return;
    }
    // Each call uses up one lingering step, so the fade or the removal waits until the count has
    // run out.
    if (row.timeAnim >= 1) {
        --row.timeAnim;
        return;
    }
    if (row.FadesOut()) {
        const int depth = HasTopDepth(row) ? row.TopDepth() : row.Depth();
        if (HasCharacter(row)) {
            // At anim 16 the offset is 0, at anim 1 it is -240.
            Move(swf, depth, (row.anim - 16) * 16);
            if (row.IsCaption()) {
                // The shadow starts its fade at an offset of -239 and loses one more per step,
                // keeping its black.
                if (CastsDropShadow(row.image))
                    swf.PlaceWithColorTransform(0, row.Depth(), true, false, true,
                                                MakeColorTerms(-255, -255, -255, row.anim - 255),
                                                TColorTerms{});
                else
                    Move(swf, row.Depth(), (row.anim - 16) * 16);
            }
        }
        // From 16, the sixteenth call brings the count to 0 and falls through to the removal. An
        // object without a picture counts down just the same.
        --row.anim;
        if (row.anim >= 1)
            return;
    }
    row.obMode = TObMode::Gone;
    Remove(context, row);
}

void TFrameObjects::Remove(TBuildContext& context, TObjectRow& row) {
    TSWFLib& swf = context.output.swf;
    TObjectState& objects = context.objects;
    const bool clickBox = Is(row, TObjectKind::ClickBox);
    // Runs while the click box is still in place; its depth is removed afterwards.
    if (clickBox && objects.clickPausePending)
        interaction_.ClickPauseSequence(context, row);
    swf.RemoveObject(row.Depth());
    if (Is(row, TObjectKind::TextEntryBox)) {
        // In a text entry box fullColor tells that there is a hint, which lies 50 depths below the
        // box.
        if (row.fullColor)
            swf.RemoveObject(row.Depth() + kHintDepthOffset);
        swf.RemoveObject(kEnterHandlerDepth);
    }
    // A click box that tracks the response has a miss button.
    if (clickBox && row.audioPause)
        swf.RemoveObject(row.Depth() + kMissButtonDepthOffset);
    // Captions may occupy both depths, an image just one of them, depending on its fades; clearing
    // both spares the code from telling which.
    if (HasTopDepth(row))
        swf.RemoveObject(row.TopDepth());
    // Undoes the counts made in PlaceObject. Lowering captionsShown lets the next waiting caption
    // appear.
    --objects.active;
    if (row.IsCaption())
        --objects.captionsShown;
}

}  // namespace vidlomar
