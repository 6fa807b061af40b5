/*
 * Lists the caption rows of the frames table and reads or replaces the text of one caption found
 * by name. The functions that touch the table first build a TCursorKeeper, which saves the
 * caller's position and lifts the range, so they can change index and cursor freely. CaptionRows
 * gives the plain-text list, while ReadCaptionText, ReplacedText and StoreCaptionText can be
 * chained to swap a caption's text and keep its look.
 */
#include "captions/caption_rows.h"

#include <optional>
#include <utility>

#include "caption/caption.h"
#include "caption_renderer.h"
#include "editing/frame_object_rows.h"
#include "editing/object_lookup.h"
#include "frames/caption_row.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"

namespace vidlomar {
namespace {

bool IsCaptionRow(TFrames& frames) {
    const TField type = frames.Field(TFrameField::Type);
    // A row without a type is no caption, so the null case leaves before the integer is read.
    if (type.IsNull())
        return false;
    const int32_t kind = type.AsInteger();
    return kind == static_cast<int32_t>(TObjectKind::Caption) ||
           kind == static_cast<int32_t>(TObjectKind::RolloverCaption);
}

// Puts back the index, range and cursor of the table as the caller had them.
class TCursorKeeper {
  public:
    explicit TCursorKeeper(TFrames& frames)
        : frames_(frames), index_(frames), here_(frames.GetBookmark()), range_(frames.Range()) {
        // The range was copied into range_ above, so lifting it here loses nothing. Without this
        // step a walk or search would see only the rows inside the caller's range.
        frames_.CancelRange();
    }
    ~TCursorKeeper() {
        if (range_)
            frames_.SetRange(range_->first, range_->second);
        // The bookmarked row may no longer be there, so the bookmark is tested before the jump.
        if (frames_.BookmarkValid(here_))
            frames_.GotoBookmark(here_);
    }
    TCursorKeeper(const TCursorKeeper&) = delete;
    TCursorKeeper& operator=(const TCursorKeeper&) = delete;

  private:
    TFrames& frames_;
    TIndexKeeper index_;
    TBookmark here_;
    std::optional<std::pair<std::vector<TValue>, std::vector<TValue>>> range_;
};

}  // namespace

std::vector<TCaptionRow> CaptionRows(TFrames& frames, bool onStageOnly) {
    std::vector<TCaptionRow> rows;
    if (!frames.Active())
        return rows;
    // Built after the Active test, because it takes a bookmark and range from the table at once.
    TCursorKeeper keep(frames);
    frames.SetIndexFieldNames(kByFrameNumberAndSubFrame);
    for (frames.First(); !frames.Eof(); frames.Next()) {
        if (!IsCaptionRow(frames))
            continue;
        TCaptionRow row;
        row.Left = frames.Field(TFrameField::Left).AsInteger();
        if (onStageOnly && row.Left < 0)
            continue;
        row.Name = frames.Field(TFrameField::Name).AsString();
        // An unnamed row gets a name made from its ids: FrameID 12 with SubFrameID 3 gives
        // "Frame12.3".
        if (row.Name.empty())
            row.Name = "Frame" + std::to_string(frames.Field(TFrameField::FrameID).AsInteger()) +
                       "." + std::to_string(frames.Field(TFrameField::SubFrameID).AsInteger());
        row.FrameNumber = frames.Field(TFrameField::FrameNumber).AsInteger();
        row.FrameID = frames.Field(TFrameField::FrameID).AsInteger();
        TCaption caption;
        caption.LoadFromBlob(frames.Field(TFrameField::Description).AsBytes());
        row.PlainText = caption.PlainText();
        rows.push_back(std::move(row));
    }
    return rows;
}

bool ReadCaptionText(TFrames& frames, const std::string& name, TRichText& text) {
    TCursorKeeper keep(frames);
    // `text` is assigned only after both tests pass, so on false the caller's value is unchanged.
    if (!LocateObject(frames, name) || !IsCaptionRow(frames))
        return false;
    text = ReadRtf(frames.Field(TFrameField::Description).AsBytes());
    return true;
}

TRichText ReplacedText(const TRichText& old, const std::string& plain, const TTextStyle& fallback) {
    TTextStyle style = fallback;
    TParagraphAlign align = TParagraphAlign::Left;
    bool aligned = false;
    for (const TParagraph& paragraph : old.Paragraphs) {
        // Alignment comes from the first paragraph even if it is empty, while the style comes from
        // the first paragraph that has a run. With an empty centred paragraph before a bold one,
        // the result is centred and bold.
        if (!aligned) {
            align = paragraph.Align;
            aligned = true;
        }
        if (!paragraph.Runs.empty()) {
            style = paragraph.Runs.front().Style;
            break;
        }
    }
    return RichTextFromPlain(plain, style, align);
}

bool StoreCaptionText(TFrames& frames, const std::string& name, const TRichText& text,
                      TCaptionRenderer* renderer, int indentPx) {
    TCursorKeeper keep(frames);
    if (!LocateObject(frames, name) || !IsCaptionRow(frames))
        return false;
    TCaption stored;
    stored.RichText = text;
    // Only the Description field is set between Edit and Post; the position and size fields wait
    // for the rendering below.
    frames.Edit();
    frames.Field(TFrameField::Description).SetBytes(stored.SaveToBlob());
    frames.Post();
    // Without a renderer the text is stored and the row keeps its old size, which still counts as
    // success.
    if (!renderer)
        return true;
    // The row may have moved in the index the edit was made by.
    if (!LocateObject(frames, name))
        return true;
    TCaption caption = CaptionFromRow(frames, indentPx, TCaptionUse::Editor);
    caption.AutoSize = true;
    renderer->RenderCaption(caption);
    // The row is written a second time only when drawing changed the size.
    if (caption.SizeChanged)
        WriteCaptionToRow(frames, caption, false);
    return true;
}

}  // namespace vidlomar
