/*
 * Drags a pointer picture in whole frame pixels. A left press stores where the drag began, moves
 * are measured from there, and the release reports three points through a callback, leaving the
 * picture where it was dropped.
 */
#include "canvas/pointer_item.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <cmath>

namespace vidlomar {
namespace {

// Floor keeps points left of or above the frame in their own pixel: -0.4 gives -1, where a cast
// would give 0.
QPoint FramePixel(QPointF scenePoint) {
    return {static_cast<int>(std::floor(scenePoint.x())),
            static_cast<int>(std::floor(scenePoint.y()))};
}

}  // namespace

TPointerItem::TPointerItem(Dropped dropped, Moving moving)
    : dropped_(std::move(dropped)), moving_(std::move(moving)) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setShapeMode(QGraphicsPixmapItem::MaskShape);
    setCursor(Qt::PointingHandCursor);
}

void TPointerItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    dragging_ = true;
    pressScenePos_ = event->scenePos();
    shownAt_ = pos();
    event->accept();
}

// The added 0.5 makes the floor round to nearest: shown at 10, pressed at 12.3, now at 15.1 gives
// 13.3, so 13.
void TPointerItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (!dragging_)
        return;
    // Whole frame pixels, as it will be stored.
    setPos(FramePixel(shownAt_ + event->scenePos() - pressScenePos_ + QPointF(0.5, 0.5)));
    if (moving_)
        moving_();
}

void TPointerItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    // Cleared first, so Dragging() is already false inside the callback.
    dragging_ = false;
    const QPoint shownAt = FramePixel(shownAt_ + QPointF(0.5, 0.5));
    const QPoint pressedAt = FramePixel(pressScenePos_);
    const QPoint releasedAt = FramePixel(event->scenePos());
    if (dropped_)
        dropped_(shownAt, pressedAt, releasedAt);
}

}  // namespace vidlomar
