#pragma once
// The sizing box of one object on the canvas (`TRectBox`): its frame, the
// eight handles and the position and size text while focused, the hint with
// the kind name and size, and moving and resizing with the mouse. Positions
// are frame pixels (scene units); the handles and the text keep their screen
// size at any zoom.
//
// The object's picture is a separate item (TObjectPictureItem) under all
// boxes, in the objects' stacking order; the box moves it along.

#include <QGraphicsObject>

#include "canvas/box_geometry.h"
#include "canvas/canvas_object.h"

namespace vidlomar {

// Draws the object's look (picture, highlight, labelled box) in its rect.
class TObjectPictureItem final : public QGraphicsItem {
  public:
    explicit TObjectPictureItem(const TCanvasObject& object);
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void SetRect(const QRect& rect);
    void SetObject(const TCanvasObject& object);
    const TCanvasObject& Object() const { return object_; }

  private:
    TCanvasObject object_;
};

class TRectBox final : public QGraphicsObject {
    Q_OBJECT
  public:
    static constexpr int kBoxSizePx = 5;  // handle side on screen (BoxSize)

    // `picture` is moved along with the box; `canvasSize` bounds it.
    TRectBox(const TCanvasObject& object, TObjectPictureItem* picture, QSize canvasSize);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    const QString& Name() const { return name_; }
    QRect Rect() const { return rect_; }
    // Moves and sizes the box and its picture (no signal).
    void SetRect(const QRect& rect);
    bool Focused() const { return focused_; }
    void SetFocused(bool focused);
    // The view's scale, so handles stay kBoxSizePx screen pixels.
    void SetViewScale(double scale);
    // Black; a copy or cut flashes it.
    QColor HandleColour() const { return handleColour_; }
    void SetHandleColour(const QColor& colour);
    bool PictureSized() const { return picture_->Object().pictureSized; }
    TObjectPictureItem* Picture() const { return picture_; }
    // The hint as shown: kind name, number and "(WxH)".
    QString HintText() const;
    // The grip under `scenePoint`, as a press there would take it.
    TBoxGrip GripAtScene(QPointF scenePoint) const;

  signals:
    // The left button went down on the box (the canvas focuses it).
    void Pressed(TRectBox* box);
    // A drag starts and ends: one user edit.
    void DragStarted(TRectBox* box);
    void DragFinished(TRectBox* box);
    // The box's position or size changed under the mouse.
    void GeometryChanged(TRectBox* box);
    void Activated(TRectBox* box);

  protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

  private:
    double HandleScenePx() const { return kBoxSizePx / scale_; }
    QRectF LocalRect() const { return QRectF(0, 0, rect_.width(), rect_.height()); }

    QString name_;
    QString hint_;
    QString label_;
    bool passiveFrame_ = true;
    QColor frameColour_;
    int frameWidthPx_ = 1;
    TObjectPictureItem* picture_;
    QSize canvasSize_;
    QRect rect_;
    bool focused_ = false;
    QColor handleColour_ = Qt::black;
    double scale_ = 1.0;
    // The drag under way.
    TBoxGrip grip_ = TBoxGrip::None;
    QPointF pressScenePos_;
    QRect pressRect_;
};

// The cursor a grip shows (diagonal, horizontal, vertical sizing, or move).
Qt::CursorShape GripCursor(TBoxGrip grip);

}  // namespace vidlomar
