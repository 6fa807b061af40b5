/*
 * Adds new object rows to a frame, filled with the starting values of their kind. AddObject
 * locates the frame, takes the next SubFrameID, settles the position, appends the row and lets
 * WriteKindDefaults fill in the rest before posting and sorting. The values come from DefaultsOf,
 * a table in code whose entries are either fixed numbers or references to the highlight
 * preferences, which Preference resolves. AddRolloverArea goes through AddObject with a link to an
 * existing rollover object. PlaceCaption and CaptionStyleImage touch no table; they only compute a
 * caption's position, style variant and image name.
 */
#include "editing/object_creation.h"

#include <algorithm>
#include <vector>

#include "editing/frame_object_rows.h"
#include "editing/object_kinds.h"
#include "editing/object_lookup.h"
#include "engine/frame_operations.h"
#include "frames/frames.h"
#include "frames/transitions.h"

namespace vidlomar {
namespace {

constexpr int kFirstFreePosition = 100;
constexpr int kFreePositionStep = 15;
// Beside the end pointer: 6 pixels right of or below it, or a caption's
// width and height before it.
constexpr int kPointerGapPx = 6;
constexpr int kCaptionBeforePointerPx = 150;
constexpr int kCaptionAbovePointerPx = 100;

constexpr std::string_view kEntryBoxImage = "entrybox.bmp";
constexpr int32_t kClickBoxFrameColor = 0x808080;
constexpr int32_t kEntryBoxFillColor = 0xE1E1E1;
constexpr int32_t kImageFillColor = 0xFFFFFF;

// Where a default comes from: the value itself, or a preference of new
// highlight boxes.
enum class TFrom { Value, FrameWidth, FrameColor, FillColor, FillTransparency };
// The value counts only when `from` is Value. Entries that name a preference carry a 0 that is
// never written.
struct TDefault {
    TFrameField field;
    int32_t value = 0;
    TFrom from = TFrom::Value;
};

// One column of the defaults table, beyond position, ids, name, the texts and
// the flags.
struct TKindDefaults {
    std::vector<TDefault> integers;
    std::string_view transition;
    std::string_view descriptionPrefix;  // + SubFrameID
    bool boxFlags = false;  // FullColor true, StraightPath false (click box, rollover area)
};

// Fields a kind does not list are not written at all; images, click boxes and rollover areas, for
// example, set no Timing. A kind outside the switch gets empty defaults.
TKindDefaults DefaultsOf(TObjectKind kind) {
    using F = TFrameField;
    const int32_t go = static_cast<int32_t>(TFrameAction::Continue);
    switch (kind) {
        // The only kind that takes all four preferences, transparency included.
        case TObjectKind::HighlightBox:
            return {{{F::Width, 100},
                     {F::Height, 100},
                     {F::FrameWidth, 0, TFrom::FrameWidth},
                     {F::FrameColour, 0, TFrom::FrameColor},
                     {F::FillColour, 0, TFrom::FillColor},
                     {F::Transparency, 0, TFrom::FillTransparency},
                     {F::EndTime, 10},
                     {F::Timing, 100}},
                    kFadeInOutName,
                    "HilightBox"};
        // FillColour is missing here because WriteKindDefaults sets it from captionFill. The empty
        // description prefix leaves Description to the rich text of the new object.
        case TObjectKind::Caption:
        case TObjectKind::RolloverCaption:
            return {{{F::Width, 0},
                     {F::Height, 0},
                     {F::Transparency, 100},
                     {F::EndTime, 10},
                     {F::Timing, 40}},
                    kFadeInOutName,
                    ""};
        case TObjectKind::Image:
        case TObjectKind::RolloverImage:
            return {{{F::Width, 100},
                     {F::Height, 100},
                     {F::FillColour, kImageFillColor},
                     {F::Transparency, 100},
                     {F::EndTime, 10}},
                    kFadeInOutName,
                    "Image"};
        case TObjectKind::ClickBox:
            return {{{F::Width, 100},
                     {F::Height, 100},
                     {F::FrameWidth, 1},
                     {F::FrameColour, kClickBoxFrameColor},
                     {F::FillColour, 0},
                     {F::Transparency, 100},
                     {F::EndTime, 1},
                     {F::Action, go}},
                    "",
                    "clickBox",
                    true};
        // Shares its size, end time, action, flags and description prefix with the click box, but
        // takes frame width and both colours from the preferences and names its lack of a
        // transition explicitly.
        case TObjectKind::RolloverArea:
            return {{{F::Width, 100},
                     {F::Height, 100},
                     {F::FrameWidth, 0, TFrom::FrameWidth},
                     {F::FrameColour, 0, TFrom::FrameColor},
                     {F::FillColour, 0, TFrom::FillColor},
                     {F::Transparency, 100},
                     {F::EndTime, 1},
                     {F::Action, go}},
                    kNoTransitionName,
                    "clickBox",
                    true};
        // The only kind with a second action; both start out as Continue.
        case TObjectKind::TextEntryBox:
            return {{{F::Width, 100},
                     {F::Height, 22},
                     {F::FrameWidth, 1},
                     {F::FrameColour, 0},
                     {F::FillColour, kEntryBoxFillColor},
                     {F::Transparency, 50},
                     {F::EndTime, 0},
                     {F::Timing, 1},
                     {F::Action, go},
                     {F::Action2, go}},
                    "",
                    ""};
    }
    return {};
}

int32_t Preference(const THighlightDefaults& preferences, const TDefault& d) {
    switch (d.from) {
        case TFrom::FrameWidth:
            return preferences.FrameWidth;
        case TFrom::FrameColor:
            return preferences.FrameColour;
        case TFrom::FillColor:
            return preferences.FillColour;
        case TFrom::FillTransparency:
            return preferences.Transparency;
        case TFrom::Value:
            break;
    }
    return d.value;
}

// Expects a row that is appended but not yet posted. The table's values go in first, then the
// texts and images that depend on the object itself.
void WriteKindDefaults(TFrames& frames, const TNewObject& object, int32_t subFrameId,
                       const THighlightDefaults& preferences) {
    const TKindDefaults defaults = DefaultsOf(object.kind);
    frames.Field(TFrameField::StartTime).SetInteger(0);
    for (const TDefault& d : defaults.integers)
        frames.Field(d.field).SetInteger(Preference(preferences, d));
    frames.Field(TFrameField::Transition).SetString(defaults.transition);
    // The number makes the text differ within the frame: a highlight box with SubFrameID 3 is
    // described as "HilightBox3".
    if (!defaults.descriptionPrefix.empty())
        frames.Field(TFrameField::Description)
            .SetString(std::string(defaults.descriptionPrefix) + std::to_string(subFrameId));
    if (defaults.boxFlags) {
        frames.Field(TFrameField::FullColor).SetBoolean(true);
        frames.Field(TFrameField::StraightPath).SetBoolean(false);
    }
    switch (object.kind) {
        case TObjectKind::Caption:
        case TObjectKind::RolloverCaption:
            frames.Field(TFrameField::FillColour).SetInteger(object.captionFill);
            // Written as bytes, not as a string, because a caption's description holds RTF data.
            frames.Field(TFrameField::Description).SetBytes(object.description);
            frames.Field(TFrameField::Image).SetString(object.image);
            frames.Field(TFrameField::TextAlign).SetInteger(object.textAlign);
            break;
        case TObjectKind::Image:
        case TObjectKind::RolloverImage:
            frames.Field(TFrameField::Image).SetString(object.image);
            break;
        case TObjectKind::TextEntryBox:
            frames.Field(TFrameField::Description).SetString("");
            frames.Field(TFrameField::Image).SetString(kEntryBoxImage);
            frames.Field(TFrameField::FullColor).SetBoolean(true);
            break;
        // Highlight boxes, click boxes and rollover areas need nothing beyond the table above.
        default:
            break;
    }
}

}  // namespace

// Only an exact match of Left counts as taken. With objects at 100, 115 and 137 the result is 130.
// The loop ends because the frame has a finite number of objects and each can block only one step.
int FreePosition(TFrames& frames, int32_t frameId) {
    const std::vector<TPlacedObject> objects = FrameObjects(frames, frameId);
    int position = kFirstFreePosition;
    const auto taken = [&objects](int left) {
        return std::any_of(objects.begin(), objects.end(),
                           [left](const TPlacedObject& o) { return o.left == left; });
    };
    while (taken(position))
        position += kFreePositionStep;
    return position;
}

// On a 640 x 480 canvas a pointer at (100, 50) gives position (106, 56) and style 3, while one at
// (500, 400) gives (350, 300) and style 4. The remaining corners give style 2 at the upper right
// and 5 at the lower left.
TCaptionPlacement PlaceCaption(int freePosition, std::optional<TObjectPosition> endPointer,
                               int canvasWidthPx, int canvasHeightPx) {
    TCaptionPlacement placement{{freePosition, freePosition}, 1};
    // Valid pointer positions run from 0 to one less than the canvas size, so a pointer at exactly
    // the width or height counts as outside.
    if (!endPointer || endPointer->left < 0 || endPointer->top < 0 ||
        endPointer->left >= canvasWidthPx || endPointer->top >= canvasHeightPx)
        return placement;
    // A pointer exactly on the middle belongs to the right half, and likewise to the lower half in
    // the vertical test below.
    if (endPointer->left < canvasWidthPx / 2) {
        placement.at.left = endPointer->left + kPointerGapPx;
        placement.styleNumber = 3;
    } else {
        placement.at.left = endPointer->left - kCaptionBeforePointerPx;
        placement.styleNumber = 2;
    }
    if (endPointer->top < canvasHeightPx / 2) {
        placement.at.top = endPointer->top + kPointerGapPx;
    } else {
        placement.at.top = endPointer->top - kCaptionAbovePointerPx;
        // Style 3 still marks the left half chosen above, so the horizontal test has to run before
        // this one.
        placement.styleNumber = placement.styleNumber == 3 ? 5 : 4;
    }
    return placement;
}

std::string CaptionStyleImage(std::string_view styleName, int styleNumber) {
    return std::string(styleName) + std::to_string(styleNumber) + ".bmp";
}

// Everything that depends on the rows already there, namely FrameID, SubFrameID and the free
// position, is settled before Append makes the new row current.
std::string AddObject(TFrameOperations& operations, int frameNumber, const TNewObject& object,
                      const THighlightDefaults& preferences) {
    TFrames& frames = *operations.FramesTable();
    TIndexKeeper keep(frames);
    if (!operations.LocateFrame(frameNumber))
        return {};
    const int32_t frameId = frames.Field(TFrameField::FrameID).AsInteger();
    const int32_t subFrameId = operations.NextSubFrameID(frameId);
    TObjectPosition at;
    // A position that is given is taken as it is, even when another object already sits there;
    // only the free position avoids occupied places.
    if (object.at) {
        at = *object.at;
    } else {
        const int free = FreePosition(frames, frameId);
        at = {free, free};
    }
    const std::string name = ObjectName(frameId, subFrameId);
    frames.Append();
    frames.Field(TFrameField::FrameNumber).SetInteger(frameNumber);
    frames.Field(TFrameField::FrameID).SetInteger(frameId);
    frames.Field(TFrameField::SubFrameID).SetInteger(subFrameId);
    frames.Field(TFrameField::Name).SetString(name);
    frames.Field(TFrameField::Type).SetInteger(static_cast<int32_t>(object.kind));
    frames.Field(TFrameField::Left).SetInteger(at.left);
    frames.Field(TFrameField::Top).SetInteger(at.top);
    WriteKindDefaults(frames, object, subFrameId, preferences);
    // Without a link the field is not written, so an object without a parent is not tied to id 0.
    if (object.link)
        frames.Field(TFrameField::Link).SetInteger(*object.link);
    // The new row must be posted before the sort can move it to its place among the frame's
    // objects.
    frames.Post();
    frames.SortOn(kByFrameNumberAndSubFrame);
    frames.SetAutoSort(true);
    return name;
}

// The link holds the UniqueID of the rollover object, which is what DeleteObject later compares to
// find the object an area reveals. No position is set, so AddObject picks the free one.
std::string AddRolloverArea(TFrameOperations& operations, std::string_view rolloverName,
                            const THighlightDefaults& preferences) {
    TFrames& frames = *operations.FramesTable();
    const std::optional<TPlacedObject> rollover = FindObject(frames, rolloverName);
    if (!rollover)
        return {};
    TNewObject area;
    area.kind = TObjectKind::RolloverArea;
    area.link = rollover->uniqueId;
    return AddObject(operations, rollover->frameNumber, area, preferences);
}

}  // namespace vidlomar
