#pragma once
// The geometry of an object box on the canvas, in frame pixels: which handle
// lies under the pointer, how a drag or a key changes the box, and the
// limits every change ends in. Plain functions, so the rules are tested
// without widgets.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace vidlomar {

// The smallest box side.
inline constexpr int kMinBoxSidePx = 8;

// What a press on the box grabs: its inside (a move) or one of its eight
// handles (a resize by the edges it names).
enum class TBoxGrip {
    None,
    Move,
    TopLeft,
    Top,
    TopRight,
    Right,
    BottomRight,
    Bottom,
    BottomLeft,
    Left,
};

// The handle square of `grip` on `box`, `handlePx` on a side, centred on
// the box's corner or edge midpoint (QRectF, since handles keep their screen
// size at any zoom).
QRectF HandleRect(const QRectF& box, TBoxGrip grip, double handlePx);

// The handle under `point` (strictly inside its square), else Move when
// `point` is strictly inside the box, else None.
TBoxGrip GripAt(const QRectF& box, QPointF point, double handlePx);

// Whether the grip changes the left, top, right or bottom edge.
bool MovesLeft(TBoxGrip grip);
bool MovesTop(TBoxGrip grip);
bool MovesRight(TBoxGrip grip);
bool MovesBottom(TBoxGrip grip);

// `start` dragged by `delta` pixels with `grip`: moved whole, or the grabbed
// edges moved, never past the opposite edge less the smallest side.
QRect DraggedBox(const QRect& start, TBoxGrip grip, QPoint delta);

// The limits after every move or resize: at least 8 x 8; a box wider or
// taller than the canvas is cut to the canvas's size at 0; left and top not
// below 0; right and bottom not beyond the canvas. A box that was moved
// keeps its size and is pushed back inside; a box that was resized keeps
// the edges that were not grabbed.
QRect ClampBox(const QRect& box, QSize canvas, TBoxGrip grip = TBoxGrip::Move);

// An arrow key: moved by (dx, dy), or with Shift sized by them; the new left
// and top are the remainders of their division by the canvas's width and
// height, then clamped.
QRect KeyStepBox(const QRect& box, QSize canvas, int dx, int dy, bool sizing);

}  // namespace vidlomar
