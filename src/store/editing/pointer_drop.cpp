/*
 * Turns a drag of a pointer end into a frame number and position, then stores it. PointerDrop only
 * calculates; StorePointerDrop changes the table, and its false covers both a frame not found and
 * an unchanged position.
 */
#include "editing/pointer_drop.h"

#include <algorithm>

#include "engine/frame_operations.h"
#include "frames/frames.h"

namespace vidlomar {

std::optional<TPointerDrop> PointerDrop(TPointerEnd end, int openFrame, TPointerPoint shownAt,
                                        TPointerPoint pressedAt, TPointerPoint releasedAt,
                                        int32_t width, int32_t height) {
    // A positive size also keeps the clamp's upper bound, limit - 1, from falling below 0.
    if (width <= 0 || height <= 0)
        return std::nullopt;
    const bool onPicture =
        releasedAt.x >= 0 && releasedAt.x < width && releasedAt.y >= 0 && releasedAt.y < height;
    // A start point belongs to the frame before the open one, so frame 1 has none to move.
    const int frameNumber = end == TPointerEnd::Start ? openFrame - 1 : openFrame;
    if (!onPicture || frameNumber < 1)
        return std::nullopt;
    // In 64 bits: a far press and release must not wrap.
    const auto moved = [](int32_t at, int32_t from, int32_t to, int32_t limit) {
        // Shown at 100, pressed at 103 and released at 153 gives 150, keeping the grip offset.
        const int64_t x = int64_t{at} + int64_t{to} - int64_t{from};
        return static_cast<int32_t>(std::clamp<int64_t>(x, 0, int64_t{limit} - 1));
    };
    return TPointerDrop{frameNumber,
                        {moved(shownAt.x, pressedAt.x, releasedAt.x, width),
                         moved(shownAt.y, pressedAt.y, releasedAt.y, height)}};
}

bool StorePointerDrop(TFrameOperations& operations, const TPointerDrop& drop) {
    if (drop.frameNumber < 1 || !operations.LocateFrame(drop.frameNumber))
        return false;
    TFrames& frames = *operations.FramesTable();
    // A null coordinate counts as different, so even 0, 0 gets written.
    if (!frames.Field(TFrameField::MouseX).IsNull() &&
        !frames.Field(TFrameField::MouseY).IsNull() &&
        frames.Field(TFrameField::MouseX).AsInteger() == drop.position.x &&
        frames.Field(TFrameField::MouseY).AsInteger() == drop.position.y)
        return false;
    frames.Edit();
    frames.Field(TFrameField::MouseX).SetInteger(drop.position.x);
    frames.Field(TFrameField::MouseY).SetInteger(drop.position.y);
    frames.Post();
    return true;
}

}  // namespace vidlomar
