/*
 * Brings a loaded frames table of generation 2 or lower up to date in place, in two passes. The
 * first takes the caption out of each frame row that holds one and appends it as an object row,
 * and it is repeated until a run moves nothing. The second is for generation 2 alone and comes
 * after, so that it also formats the caption rows just appended. Both work through the table's
 * current row and collect bookmarks before they edit.
 */
#include "engine/legacy_conversion.h"

#include <vector>

#include "caption/caption.h"
#include "engine/frame_operations.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "frames/transitions.h"
#include "helpers.h"
#include "table/table_error.h"
#include "text/codepage1256.h"

namespace vidlomar {
namespace {

// Moves the caption held by each frame row into a new object row; true when
// any row was moved.
bool MoveCaptionsOutOfFrameRows(TFrameOperations& operations, bool markFullColor,
                                const std::string& styleImage) {
    TFrames& table = *operations.FramesTable();
    // The loop below appends rows, so the rows to visit are fixed first; a walk with Next() could
    // run into the new ones.
    std::vector<TBookmark> rows;
    for (table.First(); !table.Eof(); table.Next())
        rows.push_back(table.GetBookmark());

    bool moved = false;
    for (const TBookmark row : rows) {
        table.GotoBookmark(row);
        // Comes before the skip below, so object rows are marked too, and before the values are
        // copied, so a moved caption takes the mark along.
        if (markFullColor) {
            table.Edit();
            table.Field(TFrameField::FullColor).SetBoolean(true);
            table.Post();
        }
        if (table.Field(TFrameField::SubFrameID).AsInteger() > 1 ||
            table.Field(TFrameField::Description).AsBytes().empty()) {
            continue;
        }
        // Must be copied before the fields are cleared: the new row is filled from it, and the
        // caption text is read from it.
        std::vector<TValue> values;
        for (int i = 0; i < table.FieldCount(); ++i)
            values.push_back(table.Field(i).Value());

        table.Edit();
        for (const TFrameField cleared :
             {TFrameField::Description, TFrameField::Left, TFrameField::Top, TFrameField::Width,
              TFrameField::Height}) {
            table.Field(cleared).Clear();
        }
        table.Field(TFrameField::SubFrameID).SetInteger(1);
        table.Post();

        const int32_t frameNumber = table.Field(TFrameField::FrameNumber).AsInteger();
        const int32_t frameId = table.Field(TFrameField::FrameID).AsInteger();
        const int subFrameId = operations.NextSubFrameID(frameId);
        TCaption caption;
        caption.LoadFromBlob(std::get<std::string>(
            values[static_cast<size_t>(FrameFieldIndex(TFrameField::Description))]));

        table.Append();
        // Starts as a full copy, frame number, frame id and caption position included; the lines
        // below replace what differs for a caption object.
        for (int i = 0; i < table.FieldCount(); ++i)
            table.Field(i).SetValue(values[static_cast<size_t>(i)]);
        table.Field(TFrameField::SubFrameID).SetInteger(subFrameId);
        table.Field(TFrameField::Type).SetInteger(static_cast<int32_t>(TObjectKind::Caption));
        table.Field(TFrameField::Transition).SetString(kFadeInOutName);
        table.Field(TFrameField::Image).SetString(styleImage);
        table.Field(TFrameField::Name)
            .SetString("Frame" + std::to_string(frameNumber) + "." + std::to_string(subFrameId));
        // The mouse fields stay with the frame row, where they were not cleared.
        table.Field(TFrameField::MouseX).Clear();
        table.Field(TFrameField::MouseY).Clear();
        table.Field(TFrameField::Active).Clear();
        table.Field(TFrameField::StartTime).SetInteger(0);
        table.Field(TFrameField::EndTime).SetInteger(10);
        // Counts code points, not bytes: 12 characters give 16.8, stored as 17, and an empty text
        // gives 0.
        table.Field(TFrameField::Timing)
            .SetInteger(
                RoundHalfEven(1.4 * static_cast<double>(CodePointCount(caption.PlainText()))));
        table.Post();
        moved = true;
    }
    return moved;
}

TParagraphAlign AlignOf(int32_t code) {
    return code == 1   ? TParagraphAlign::Center
           : code == 2 ? TParagraphAlign::Right
                       : TParagraphAlign::Left;
}

// Generation 2 only: captions in the project's font, links that were ids,
// and the click box actions of that generation.
void UpdateGenerationTwoRows(TFrames& table, const TLegacyCaptionFormat& format) {
    const TTextStyle style{.FontName = format.FontName,
                           .SizeHalfPoints = format.FontSizePt * 2,
                           .Color = format.FontColor};
    std::vector<TBookmark> rows;
    for (table.First(); !table.Eof(); table.Next())
        rows.push_back(table.GetBookmark());
    for (const TBookmark row : rows) {
        table.GotoBookmark(row);
        table.Edit();
        // -1 keeps a row without a type from being read as a kind number.
        const int32_t kind = table.Field(TFrameField::Type).IsNull()
                                 ? -1
                                 : table.Field(TFrameField::Type).AsInteger();
        if (kind == static_cast<int32_t>(TObjectKind::Caption)) {
            // Only the plain text is carried over; font, size and colour come from the project,
            // the alignment from the row.
            TCaption caption;
            caption.LoadFromBlob(table.Field(TFrameField::Description).AsBytes());
            const TRichText formatted =
                RichTextFromPlain(caption.PlainText(), style,
                                  AlignOf(table.Field(TFrameField::TextAlign).AsInteger()));
            table.Field(TFrameField::Description).SetBytes(WriteRtf(formatted));
        }
        // Done for every row, so a second run would overwrite UniqueID with the cleared Link; the
        // version raised to 3 prevents that.
        table.Field(TFrameField::UniqueID).SetValue(table.Field(TFrameField::Link).Value());
        table.Field(TFrameField::Link).Clear();
        if (kind == static_cast<int32_t>(TObjectKind::ClickBox)) {
            const int32_t action = table.Field(TFrameField::Action).AsInteger();
            // The old code stays in `action` after the field is overwritten. Code 1 keeps the full
            // colour mark from the first pass, code 2 loses it below, and other codes stay as they
            // are.
            if (action == 1 || action == 2) {
                table.Field(TFrameField::Action)
                    .SetInteger(static_cast<int32_t>(TFrameAction::OpenUrl));
            }
            if (action == 2)
                table.Field(TFrameField::FullColor).SetBoolean(false);
            table.Field(TFrameField::Transparency).SetInteger(100);
        }
        table.Post();
    }
}

}  // namespace

void ConvertLegacyFrames(TFrameOperations& operations, int& projectVersion,
                         const TLegacyCaptionFormat& format) {
    if (projectVersion > 2)
        return;
    if (!operations.FramesTable())
        throw TTableError("no frames table to convert");
    TFrames& table = *operations.FramesTable();
    TControlsDisabled quiet(table);
    bool markFullColor = projectVersion == 2;
    // Rows need the full colour mark once, so only the first run sets it. Version 1, for example,
    // gets its captions moved without the mark and stays 1.
    while (MoveCaptionsOutOfFrameRows(operations, markFullColor, format.BackgroundFile))
        markFullColor = false;
    if (projectVersion == 2) {
        UpdateGenerationTwoRows(table, format);
        projectVersion = 3;
    }
}

}  // namespace vidlomar
