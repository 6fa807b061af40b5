/*
 * Pure arithmetic on boxes, with no state between calls. GripAt turns a pointer position into a
 * grip, DraggedBox applies a drag to a starting box, and ClampBox brings a box into the canvas.
 * The four Moves functions tell which edges a grip owns, and the rest build on them.
 */
#include "canvas/box_geometry.h"

#include <algorithm>

namespace vidlomar {

QRectF HandleRect(const QRectF& box, TBoxGrip grip, double handlePx) {
    double x = box.center().x();
    double y = box.center().y();
    if (MovesLeft(grip))
        x = box.left();
    if (MovesRight(grip))
        x = box.right();
    if (MovesTop(grip))
        y = box.top();
    if (MovesBottom(grip))
        y = box.bottom();
    return {x - handlePx / 2, y - handlePx / 2, handlePx, handlePx};
}

// Corners are tried before edges, so on a small box where the squares overlap the corner wins, and
// both come before the inside.
TBoxGrip GripAt(const QRectF& box, QPointF point, double handlePx) {
    static constexpr TBoxGrip kHandles[] = {
        TBoxGrip::TopLeft, TBoxGrip::TopRight, TBoxGrip::BottomRight, TBoxGrip::BottomLeft,
        TBoxGrip::Top,     TBoxGrip::Right,    TBoxGrip::Bottom,      TBoxGrip::Left,
    };
    for (const TBoxGrip grip : kHandles) {
        const QRectF handle = HandleRect(box, grip, handlePx);
        if (point.x() > handle.left() && point.x() < handle.right() && point.y() > handle.top() &&
            point.y() < handle.bottom())
            return grip;
    }
    if (point.x() > box.left() && point.x() < box.right() && point.y() > box.top() &&
        point.y() < box.bottom())
        return TBoxGrip::Move;
    return TBoxGrip::None;
}

bool MovesLeft(TBoxGrip grip) {
    return grip == TBoxGrip::TopLeft || grip == TBoxGrip::Left || grip == TBoxGrip::BottomLeft;
}

bool MovesTop(TBoxGrip grip) {
    return grip == TBoxGrip::TopLeft || grip == TBoxGrip::Top || grip == TBoxGrip::TopRight;
}

bool MovesRight(TBoxGrip grip) {
    return grip == TBoxGrip::TopRight || grip == TBoxGrip::Right || grip == TBoxGrip::BottomRight;
}

bool MovesBottom(TBoxGrip grip) {
    return grip == TBoxGrip::BottomLeft || grip == TBoxGrip::Bottom ||
           grip == TBoxGrip::BottomRight;
}

QRect DraggedBox(const QRect& start, TBoxGrip grip, QPoint delta) {
    if (grip == TBoxGrip::Move)
        return start.translated(delta);
    // Edges as exclusive coordinates: right = left + width.
    int left = start.x();
    int top = start.y();
    int right = start.x() + start.width();
    int bottom = start.y() + start.height();
    // The opposite edge stays put: a left of 10 and a right of 30, with the left dragged by +50,
    // give min(60, 30 - 8) = 22, a box 8 wide.
    if (MovesLeft(grip))
        left = std::min(left + delta.x(), right - kMinBoxSidePx);
    if (MovesRight(grip))
        right = std::max(right + delta.x(), left + kMinBoxSidePx);
    if (MovesTop(grip))
        top = std::min(top + delta.y(), bottom - kMinBoxSidePx);
    if (MovesBottom(grip))
        bottom = std::max(bottom + delta.y(), top + kMinBoxSidePx);
    return {left, top, right - left, bottom - top};
}

QRect ClampBox(const QRect& box, QSize canvas, TBoxGrip grip) {
    int left = box.x();
    int top = box.y();
    int width = std::max(box.width(), kMinBoxSidePx);
    int height = std::max(box.height(), kMinBoxSidePx);
    const bool resized = grip != TBoxGrip::Move && grip != TBoxGrip::None;
    const auto clampAxis = [resized](int& start, int& size, int limit, bool startGrabbed) {
        if (size >= limit) {
            start = 0;
            size = limit;
            return;
        }
        // Dragging the left edge to -5 with size 30 gives size 25 at 0, so the right edge stays at
        // 25; a moved box keeps its 30 and slides to 0.
        if (start < 0) {
            if (resized && startGrabbed)
                size += start;
            start = 0;
        }
        if (start + size > limit) {
            if (resized && !startGrabbed)
                size = limit - start;
            else
                start = limit - size;
        }
        // The cuts above can leave less than 8 pixels, even a negative size, so the minimum is
        // restored and the start moved back to make room: a start of 98 with a limit of 100 ends
        // at 92.
        size = std::max(size, std::min(kMinBoxSidePx, limit));
        start = std::clamp(start, 0, std::max(limit - size, 0));
    };
    clampAxis(left, width, canvas.width(), MovesLeft(grip));
    clampAxis(top, height, canvas.height(), MovesTop(grip));
    return {left, top, width, height};
}

QRect KeyStepBox(const QRect& box, QSize canvas, int dx, int dy, bool sizing) {
    QRect stepped = box;
    if (sizing) {
        stepped.setWidth(box.width() + dx);
        stepped.setHeight(box.height() + dy);
    } else {
        stepped.moveTo(box.x() + dx, box.y() + dy);
    }
    // Truncating remainders: a left of -1 stays -1 and is clamped to 0.
    if (canvas.width() > 0 && canvas.height() > 0)
        stepped.moveTo(stepped.x() % canvas.width(), stepped.y() % canvas.height());
    // Sizing passes BottomRight so that the top left corner stays: at left 600 on a canvas 640
    // wide, a width of 41 is cut back to 40 instead of pushing the box left.
    return ClampBox(stepped, canvas, sizing ? TBoxGrip::BottomRight : TBoxGrip::Move);
}

}  // namespace vidlomar
