#include "editing/feedback_captions.h"

#include <vector>

#include "caption/caption.h"
#include "editing/object_lookup.h"
#include "engine/frame_operations.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "frames/transitions.h"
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
    const std::string index = frames.IndexFieldNames();
    frames.SetIndexFieldNames("FrameID");
    frames.SetRange({box.frameId}, {box.frameId});
    for (; !frames.Eof(); frames.Next()) {
        const TField link = frames.Field(TFrameField::Link);
        if (!link.IsNull() && link.AsInteger() == box.uniqueId)
            rows.push_back(frames.GetBookmark());
    }
    frames.CancelRange();
    frames.SetIndexFieldNames(index);
    return rows;
}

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
    if (!FindBox(frames, boxName, box))
        return false;
    const struct {
        int32_t fill, left, top;
        const std::string& text;
        const char* image;
    } captions[] = {{kFailureFill, 120, 120, texts.Failure, "failure1.bmp"},
                    {kSuccessFill, 100, 160, texts.Success, "success1.bmp"}};
    for (const auto& c : captions) {
        const int subFrameId = operations.NextSubFrameID(box.frameId);
        TCaption caption;
        caption.RichText = RichTextFromPlain(c.text, style, align);
        frames.Append();
        frames.Field(TFrameField::FrameNumber).SetInteger(box.frameNumber);
        frames.Field(TFrameField::FrameID).SetInteger(box.frameId);
        frames.Field(TFrameField::SubFrameID).SetInteger(subFrameId);
        frames.Field(TFrameField::Name)
            .SetString("Frame" + std::to_string(box.frameId) + "." + std::to_string(subFrameId));
        frames.Field(TFrameField::Type).SetInteger(static_cast<int>(TObjectKind::Caption));
        frames.Field(TFrameField::Left).SetInteger(c.left);
        frames.Field(TFrameField::Top).SetInteger(c.top);
        frames.Field(TFrameField::Width).SetInteger(0);
        frames.Field(TFrameField::Height).SetInteger(0);
        frames.Field(TFrameField::FillColour).SetInteger(c.fill);
        frames.Field(TFrameField::Transparency).SetInteger(100);
        frames.Field(TFrameField::StartTime).SetInteger(0);
        frames.Field(TFrameField::EndTime).SetInteger(10);
        frames.Field(TFrameField::Timing).SetInteger(40);
        frames.Field(TFrameField::Transition).SetString(kFadeInOutName);
        frames.Field(TFrameField::Description).SetBytes(caption.SaveToBlob());
        frames.Field(TFrameField::Image).SetString(c.image);
        frames.Field(TFrameField::TextAlign).SetInteger(static_cast<int>(align));
        frames.Field(TFrameField::Link).SetInteger(box.uniqueId);
        frames.Post();
    }
    return true;
}

int DeleteFeedbackObjects(TFrames& frames, std::string_view boxName) {
    TBox box;
    if (!FindBox(frames, boxName, box))
        return 0;
    int deleted = 0;
    for (const TBookmark row : LinkedRows(frames, box)) {
        frames.GotoBookmark(row);
        const int type = frames.Field(TFrameField::Type).AsInteger();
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
