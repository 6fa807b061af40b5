#pragma once
// Where a pointer picture dragged on the canvas puts the mouse pointer. A
// frame shows two: the start of its movement, which is where the previous
// frame's pointer ends (that frame's MouseX, MouseY), and the end, its own.
// Positions are frame pixels, the pointer's hot spot.

#include <cstdint>
#include <optional>

namespace vidlomar {

class TFrameOperations;

enum class TPointerEnd { Start, End };

struct TPointerPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const TPointerPoint&) const = default;
};

struct TPointerDrop {
    int frameNumber = 0;  // the frame whose MouseX, MouseY take `position`
    TPointerPoint position;
    bool operator==(const TPointerDrop&) const = default;
};

// The pointer `end` of open frame `openFrame`, shown at `shownAt`, picked up
// at `pressedAt` and let go at `releasedAt` on a frame picture of `width` x
// `height`. The pointer moves by the drag (it keeps the spot it was held by)
// and stays inside the frame, 0 .. width - 1 and 0 .. height - 1, as a saved
// project keeps it. Nothing when the drop is off the picture (ignored), when
// there is no frame to take it (the start pointer of frame 1) or the picture
// is empty.
std::optional<TPointerDrop> PointerDrop(TPointerEnd end, int openFrame, TPointerPoint shownAt,
                                        TPointerPoint pressedAt, TPointerPoint releasedAt,
                                        int32_t width, int32_t height);

// The drop into its frame's MouseX and MouseY; false when the frame is
// missing or was there already.
bool StorePointerDrop(TFrameOperations& operations, const TPointerDrop& drop);

}  // namespace vidlomar
