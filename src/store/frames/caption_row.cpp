/*
 * Turns the row under the table's cursor into a TCaption for the renderer and writes the caption's
 * size and style back into a row. Both directions use the current row, so the cursor must stand on
 * the right row before each call. Text entry boxes take a path of their own, because their
 * Description is a plain correct entry and not a rich text blob.
 */
#include "frames/caption_row.h"

#include <algorithm>
#include <cstdint>

#include "frames/frame_codes.h"
#include "frames/frames.h"

namespace vidlomar {

TParagraphAlign TextAlignOf(int32_t code) {
    switch (code) {
        case 1:
            return TParagraphAlign::Center;
        case 2:
            return TParagraphAlign::Right;
        default:
            return TParagraphAlign::Left;
    }
}

// The round trip is not exact: a row with code 7 reads as Left and is written back as 0.
int32_t TextAlignCode(TParagraphAlign align) {
    switch (align) {
        case TParagraphAlign::Center:
            return 1;
        case TParagraphAlign::Right:
            return 2;
        case TParagraphAlign::Left:
            break;
    }
    return 0;
}

namespace {

// The box's settings: the correct entry in its font size (Sounds - 3), colour
// (MP3Time) and family (MouseX), regular, left aligned.
TRichText EntryBoxText(TFrames& frames) {
    TTextStyle style;
    style.FontName = EntryBoxFontName(frames.Field(TFrameField::MouseX).AsInteger());
    // Sounds 15 gives 12 points, or 24 half-points; Sounds 0 gives -3, raised to 1 point.
    const int points = std::clamp(frames.Field(TFrameField::Sounds).AsInteger() - 3, 1, 400);
    style.SizeHalfPoints = points * 2;
    // The range test comes before the cast because converting a double that does not fit is
    // undefined; values outside it, NaN included, give black.
    const double color = frames.Field(TFrameField::MP3Time).AsFloat();
    style.Color = color >= 0 && color <= 0xFFFFFF ? static_cast<uint32_t>(color) : 0;
    return RichTextFromPlain(frames.Field(TFrameField::Description).AsString(), style,
                             TParagraphAlign::Left);
}

}  // namespace

std::string EntryBoxFontName(int family) {
    switch (family) {
        case 1:
            return "Times New Roman";
        case 2:
            return "Courier";
        default:
            return "Tahoma";
    }
}

TCaption CaptionFromRow(TFrames& frames, int indentPx, TCaptionUse use) {
    TCaption caption;
    const bool entryBox = frames.Field(TFrameField::Type).AsInteger() ==
                          static_cast<int32_t>(TObjectKind::TextEntryBox);
    caption.Name = frames.Field(TFrameField::Name).AsString();
    // For an entry box in a movie neither branch runs, so RichText keeps its initial value.
    if (!entryBox)
        caption.LoadFromBlob(frames.Field(TFrameField::Description).AsBytes());
    else if (use == TCaptionUse::Editor)
        caption.RichText = EntryBoxText(frames);
    caption.WidthPx = frames.Field(TFrameField::Width).AsInteger();
    caption.HeightPx = frames.Field(TFrameField::Height).AsInteger();
    caption.StyleImage = frames.Field(TFrameField::Image).AsString();
    caption.TextAlign = TextAlignOf(frames.Field(TFrameField::TextAlign).AsInteger());
    caption.SubFrameID = frames.Field(TFrameField::SubFrameID).AsInteger();
    caption.IndentPx = indentPx;
    return caption;
}

void WriteCaptionToRow(TFrames& frames, const TCaption& caption, bool withText) {
    frames.Edit();
    frames.Field(TFrameField::Width).SetInteger(caption.WidthPx);
    frames.Field(TFrameField::Height).SetInteger(caption.HeightPx);
    frames.Field(TFrameField::Image).SetString(caption.StyleImage);
    frames.Field(TFrameField::TextAlign).SetInteger(TextAlignCode(caption.TextAlign));
    frames.Field(TFrameField::SubFrameID).SetInteger(caption.SubFrameID);
    // For an entry box withText must be false, or the blob replaces the plain entry that
    // EntryBoxText reads.
    if (withText)
        frames.Field(TFrameField::Description).SetBytes(caption.SaveToBlob());
    frames.Post();
}

}  // namespace vidlomar
