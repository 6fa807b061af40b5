#pragma once
// One of the two pointer pictures on the canvas (`pointer1` at the start of
// the frame's movement, `pointer2` at its end), dragged with the left button.
// It follows the mouse while held and tells its owner where it was let go;
// the owner decides where it stays. Only its drawn pixels catch the mouse.

#include <QGraphicsPixmapItem>
#include <QPoint>
#include <functional>

namespace vidlomar {

class TPointerItem final : public QGraphicsPixmapItem {
  public:
    // Frame pixels: where it was shown, pressed and let go.
    using Dropped = std::function<void(QPoint shownAt, QPoint pressedAt, QPoint releasedAt)>;
    using Moving = std::function<void()>;

    TPointerItem(Dropped dropped, Moving moving);
    bool Dragging() const { return dragging_; }

  protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

  private:
    Dropped dropped_;
    Moving moving_;
    bool dragging_ = false;
    QPointF pressScenePos_;
    QPointF shownAt_;
};

}  // namespace vidlomar
