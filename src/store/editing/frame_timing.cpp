/*
 * Reads and changes the display time and pointer settings in a frame's row. The setters go through
 * EditFrameRow, which finds the frame and wraps their field writes in one Edit and Post;
 * ReadFrameRowSettings does the same lookup but only reads. AlignPointerToFrame joins the two,
 * reading one frame and writing another. The timing conversions and NextClickKind touch no table.
 */
#include "editing/frame_timing.h"

#include "engine/frame_operations.h"
#include "frames/frames.h"

namespace vidlomar {
namespace {

// Runs `write` on frame `frameNumber`'s row in edit state and posts it.
template <class Write>
bool EditFrameRow(TFrameOperations& operations, int frameNumber, Write&& write) {
    // The lookup has to succeed before Edit, because the code below works on whatever row the
    // table is at.
    if (frameNumber < 1 || !operations.LocateFrame(frameNumber))
        return false;
    TFrames& frames = *operations.FramesTable();
    frames.Edit();
    write(frames);
    frames.Post();
    return true;
}

// Any stored number other than 1 or 2 reads as Single, so a row holding 7 still gives a valid
// kind.
TClickKind ClickKindOf(int32_t sounds) {
    switch (sounds) {
        case 1:
            return TClickKind::None;
        case 2:
            return TClickKind::Double;
        default:
            return TClickKind::Single;
    }
}

}  // namespace

std::optional<TFrameRowSettings> ReadFrameRowSettings(TFrameOperations& operations,
                                                      int frameNumber) {
    if (frameNumber < 1 || !operations.LocateFrame(frameNumber))
        return std::nullopt;
    TFrames& frames = *operations.FramesTable();
    const auto value = [&frames](TFrameField field) { return frames.Field(field).AsInteger(); };
    return TFrameRowSettings{.FrameID = value(TFrameField::FrameID),
                             .Timing = value(TFrameField::Timing),
                             .StraightPath = frames.Field(TFrameField::StraightPath).AsBoolean(),
                             .Cursor = value(TFrameField::Cursor),
                             .Click = ClickKindOf(value(TFrameField::Sounds)),
                             .MouseActive = frames.Field(TFrameField::MouseActive).AsBoolean(),
                             .MouseX = value(TFrameField::MouseX),
                             .MouseY = value(TFrameField::MouseY)};
}

int TimingEntryOf(int32_t timing) {
    // The division drops the remainder: 25 gives 25 / 10 - 1 = 1, the 20 percent entry, and
    // confirming that entry stores 20. 9 and 201 give -1.
    return timing >= 10 && timing <= 200 ? timing / 10 - 1 : -1;
}

int32_t TimingOfEntry(int index) {
    return index * 10 + 10;
}

double TimingEntrySeconds(int fps, int index) {
    // FPS / 5.0 is the movie's seconds per frame. With FPS 10 and index 4 that is 2.0 x 5 / 10 = 1
    // second.
    return fps / 5.0 * (index + 1) / 10.0;
}

bool SetFrameTiming(TFrameOperations& operations, int frameNumber, int32_t timing) {
    return EditFrameRow(operations, frameNumber, [timing](TFrames& frames) {
        frames.Field(TFrameField::Timing).SetInteger(timing);
    });
}

bool SetStraightPath(TFrameOperations& operations, int frameNumber, bool straight) {
    return EditFrameRow(operations, frameNumber, [straight](TFrames& frames) {
        frames.Field(TFrameField::StraightPath).SetBoolean(straight);
    });
}

bool SetPointerShape(TFrameOperations& operations, int frameNumber, int32_t cursor) {
    // Checked before the lookup, so a shape out of range never puts a row in edit state.
    if (cursor < 0 || cursor >= kPointerShapeCount)
        return false;
    return EditFrameRow(operations, frameNumber, [cursor](TFrames& frames) {
        frames.Field(TFrameField::Cursor).SetInteger(cursor);
    });
}

bool SetClickKind(TFrameOperations& operations, int frameNumber, TClickKind click) {
    return EditFrameRow(operations, frameNumber, [click](TFrames& frames) {
        // The enum's values are the stored codes, which ClickKindOf turns back into kinds.
        frames.Field(TFrameField::Sounds).SetInteger(static_cast<int32_t>(click));
    });
}

bool SetMouseActive(TFrameOperations& operations, int frameNumber, bool shown) {
    return EditFrameRow(operations, frameNumber, [shown](TFrames& frames) {
        frames.Field(TFrameField::MouseActive).SetBoolean(shown);
    });
}

bool AlignPointerToFrame(TFrameOperations& operations, int frameNumber, int step) {
    // Both frames are reached through the same table, so the neighbour's values are copied out
    // before EditFrameRow moves to the target row. Step -1 from frame 1 asks for frame 0, which
    // the lookup refuses.
    const std::optional<TFrameRowSettings> neighbour =
        ReadFrameRowSettings(operations, frameNumber + step);
    if (!neighbour)
        return false;
    return EditFrameRow(operations, frameNumber, [&neighbour](TFrames& frames) {
        frames.Field(TFrameField::MouseX).SetInteger(neighbour->MouseX);
        frames.Field(TFrameField::MouseY).SetInteger(neighbour->MouseY);
    });
}

TClickKind NextClickKind(TClickKind click) {
    switch (click) {
        case TClickKind::Single:
            return TClickKind::Double;
        case TClickKind::Double:
            return TClickKind::None;
        case TClickKind::None:
            break;
    }
    return TClickKind::Single;
}

}  // namespace vidlomar
