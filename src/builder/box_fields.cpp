/*
 * Collects a box's settings from its table row into one record. The table has a single current
 * position, so the reader moves to the row, copies the fields and moves back. Several columns
 * carry a different meaning for a box than their names suggest.
 */
#include "box_fields.h"

#include <cmath>

#include "frames/frames.h"

namespace vidlomar {

TBoxFields ReadBoxFields(TFrames& frames, const TObjectRow& row) {
    TBoxFields fields;
    // A row that is gone gives the default fields, and the table has not been moved.
    if (!frames.BookmarkValid(row.bookmark))
        return fields;
    const TBookmark at = frames.GetBookmark();
    frames.GotoBookmark(row.bookmark);
    auto integer = [&frames](TFrameField field) { return frames.Field(field).AsInteger(); };
    auto text = [&frames](TFrameField field) { return frames.Field(field).AsString(); };
    fields.name = text(TFrameField::Name);
    fields.onSuccess = {.action = integer(TFrameField::Action),
                        .url = row.transitionText,
                        .window = integer(TFrameField::URLWin),
                        .script = text(TFrameField::Parameter),
                        .frame = integer(TFrameField::Cursor)};
    // URLWin2 fills both the window and the frame; the action code decides which of them is used.
    // The success action has Cursor for its frame instead.
    fields.onMiss = {.action = integer(TFrameField::Action2),
                     .url = text(TFrameField::URL2),
                     .window = integer(TFrameField::URLWin2),
                     .script = text(TFrameField::Parameter2),
                     .frame = integer(TFrameField::URLWin2)};
    fields.mouseX = integer(TFrameField::MouseX);
    fields.straightPath = frames.Field(TFrameField::StraightPath).AsBoolean();
    fields.answer = text(TFrameField::Description);
    fields.caseSensitive = frames.Field(TFrameField::Active).AsBoolean();
    fields.fontHeightPx = integer(TFrameField::Sounds);
    const double color = frames.Field(TFrameField::MP3Time).AsFloat();
    // The range is tested before the cast, as converting a double that does not fit is undefined.
    // 255 becomes 0x0000FF; -1 or a value above 0xFFFFFF becomes 0.
    fields.textColor = color >= 0 && color <= 0xFFFFFF ? static_cast<uint32_t>(color) : 0;
    // The earlier position may not have been a valid row; the table then stays on the box's row.
    if (frames.BookmarkValid(at))
        frames.GotoBookmark(at);
    return fields;
}

}  // namespace vidlomar
