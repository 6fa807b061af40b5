/*
 * Resolves a box name to the box's frame number, frame id and unique id, then works on the rows of
 * that frame whose Link holds the unique id. Creation appends a failure and a success caption
 * carrying that link; the query and the deletion gather the linked rows as bookmarks first and
 * visit them afterwards. Among linked captions the FillColour code tells feedback from the rest: 1
 * is failure, 2 is success. When the name finds no row, nothing is changed and the result is
 * empty, false or 0.
 */
#include "editing/feedback_captions.h"

#include <vector>

#include "editing/caption_defaults.h"
#include "editing/object_creation.h"
#include "editing/object_lookup.h"
#include "engine/frame_operations.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "strings/string_table.h"

namespace vidlomar {
namespace {

constexpr int32_t kFailureFill = 1;
constexpr int32_t kSuccessFill = 2;

struct TBox {
    int32_t frameNumber = 0;
    int32_t frameId = 0;
    int32_t uniqueId = 0;
};

bool FindBox(TFrames& frames, std::string_view name, TBox& box) {
    if (!LocateObject(frames, name))
        return false;
    box = {frames.Field(TFrameField::FrameNumber).AsInteger(),
           frames.Field(TFrameField::FrameID).AsInteger(),
           frames.Field(TFrameField::UniqueID).AsInteger()};
    return true;
}

// Bookmarks of the rows of the box's frame linked to it.
std::vector<TBookmark> LinkedRows(TFrames& frames, const TBox& box) {
    std::vector<TBookmark> rows;
    // The range below needs FrameID as the index, so the caller's index is remembered here and put
    // back once the range is cancelled.
    const std::string index = frames.IndexFieldNames();
    frames.SetIndexFieldNames("FrameID");
    frames.SetRange({box.frameId}, {box.frameId});
    for (; !frames.Eof(); frames.Next()) {
        // A null integer reads as 0, so without the null test an unlinked row would match a box
        // whose UniqueID is 0.
        const TField link = frames.Field(TFrameField::Link);
        if (!link.IsNull() && link.AsInteger() == box.uniqueId)
            rows.push_back(frames.GetBookmark());
    }
    frames.CancelRange();
    frames.SetIndexFieldNames(index);
    return rows;
}

// Judges the row the cursor stands on, so the caller must move there first. A linked caption with
// a fill code other than 1 or 2 is an ordinary caption.
bool IsFeedbackCaption(TFrames& frames) {
    const TField fill = frames.Field(TFrameField::FillColour);
    return frames.Field(TFrameField::Type).AsInteger() == static_cast<int>(TObjectKind::Caption) &&
           (fill.AsInteger() == kFailureFill || fill.AsInteger() == kSuccessFill);
}

}  // namespace

TFeedbackCaptions FeedbackCaptionsOf(TFrames& frames, std::string_view boxName) {
    TFeedbackCaptions captions;
    TBox box;
    if (!FindBox(frames, boxName, box))
        return captions;
    // The walk goes over the linked rows to the end; a second caption of the same kind just sets
    // its flag again.
    for (const TBookmark row : LinkedRows(frames, box)) {
        frames.GotoBookmark(row);
        if (!IsFeedbackCaption(frames))
            continue;
        if (frames.Field(TFrameField::FillColour).AsInteger() == kSuccessFill)
            captions.Success = true;
        else
            captions.Failure = true;
    }
    return captions;
}

TFeedbackTexts ClickBoxFeedbackTexts() {
    return {Str("ClickBoxSuccessCaption"), Str("ClickBoxFailureCaption")};
}

TFeedbackTexts TextEntryBoxFeedbackTexts() {
    return {Str("EntryBoxSuccessCaption"), Str("EntryBoxFailureCaption")};
}

bool CreateFeedbackCaptions(TFrameOperations& operations, std::string_view boxName,
                            const TFeedbackTexts& texts, const TTextStyle& style,
                            TParagraphAlign align) {
    TFrames& frames = *operations.FramesTable();
    TBox box;
    // The box's numbers are copied out here, so the loop below does not depend on where the cursor
    // stands after a row is added.
    if (!FindBox(frames, boxName, box))
        return false;
    const struct {
        int32_t fill, left, top;
        const std::string& text;
        const char* image;
    } captions[] = {{kFailureFill, 120, 120, texts.Failure, "failure1.bmp"},
                    {kSuccessFill, 100, 160, texts.Success, "success1.bmp"}};
    for (const auto& c : captions) {
        TNewObject caption;
        caption.kind = TObjectKind::Caption;
        caption.at = TObjectPosition{c.left, c.top};
        caption.image = c.image;
        caption.description = CaptionDescription(c.text, style, align);
        caption.textAlign = static_cast<int>(align);
        caption.captionFill = c.fill;
        caption.link = box.uniqueId;
        AddObject(operations, box.frameNumber, caption, THighlightDefaults{});
    }
    return true;
}

int DeleteFeedbackObjects(TFrames& frames, std::string_view boxName) {
    TBox box;
    if (!FindBox(frames, boxName, box))
        return 0;
    int deleted = 0;
    // The list is complete before the first deletion, so removing a row does not disturb the walk.
    // The remaining bookmarks must stay valid across Delete.
    for (const TBookmark row : LinkedRows(frames, box)) {
        frames.GotoBookmark(row);
        const int type = frames.Field(TFrameField::Type).AsInteger();
        // A linked caption with fill 3, say, stays, while a linked rollover area goes whatever its
        // fill.
        const bool goes = IsFeedbackCaption(frames) ||
                          type == static_cast<int>(TObjectKind::RolloverCaption) ||
                          type == static_cast<int>(TObjectKind::RolloverImage) ||
                          type == static_cast<int>(TObjectKind::RolloverArea);
        if (goes) {
            frames.Delete();
            ++deleted;
        }
    }
    return deleted;
}

}  // namespace vidlomar
