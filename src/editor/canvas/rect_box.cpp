/*
 * Splits each canvas object into two scene items: one paints the object, the other paints the
 * frame and handles and takes the mouse. A press picks a grip, each mouse move computes a new
 * rectangle from the one held at the press, and SetRect passes it on to the picture so the two
 * stay together. Signals report the start, each change and the end of a drag. Both items keep the
 * rectangle's top left as their scene position, so that position and the stored rectangle must
 * change together.
 */
#include "canvas/rect_box.h"

#include <QCursor>
#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <cmath>

namespace vidlomar {
namespace {

constexpr int kInfoTextPx = 10;
const QColor kPassiveFrameColour(0x80, 0x80, 0x80);
const QColor kInfoTextColour(0x10, 0x30, 0x80);

}  // namespace

void TRectBox::SetHandleColour(const QColor& colour) {
    if (handleColour_ == colour)
        return;
    handleColour_ = colour;
    update();
}

Qt::CursorShape GripCursor(TBoxGrip grip) {
    switch (grip) {
        case TBoxGrip::TopLeft:
        case TBoxGrip::BottomRight:
            return Qt::SizeFDiagCursor;
        case TBoxGrip::TopRight:
        case TBoxGrip::BottomLeft:
            return Qt::SizeBDiagCursor;
        case TBoxGrip::Left:
        case TBoxGrip::Right:
            return Qt::SizeHorCursor;
        case TBoxGrip::Top:
        case TBoxGrip::Bottom:
            return Qt::SizeVerCursor;
        case TBoxGrip::Move:
            return Qt::SizeAllCursor;
        case TBoxGrip::None:
            break;
    }
    return Qt::ArrowCursor;
}

// Accepts no mouse buttons, so presses pass through the picture to whatever item lies beneath.
TObjectPictureItem::TObjectPictureItem(const TCanvasObject& object) : object_(object) {
    setPos(object_.rect.topLeft());
    setAcceptedMouseButtons(Qt::NoButton);
}

QRectF TObjectPictureItem::boundingRect() const {
    // A highlight's frame is centred on its edges.
    const double half = object_.look == TObjectLook::Highlight ? object_.frameWidthPx / 2.0 + 1 : 0;
    return QRectF(-half, -half, object_.rect.width() + 2 * half, object_.rect.height() + 2 * half);
}

void TObjectPictureItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QRectF area(0, 0, object_.rect.width(), object_.rect.height());
    switch (object_.look) {
        case TObjectLook::Picture:
            if (!object_.picture.isNull()) {
                painter->setOpacity(object_.opacity);
                // The image is stretched to the rectangle, so resizing shows at once without a new
                // picture.
                painter->drawImage(area, object_.picture);
            }
            break;
        case TObjectLook::Highlight: {
            QColor fill = object_.fillColour;
            // This replaces any alpha the fill colour carries itself.
            fill.setAlphaF(static_cast<float>(object_.fillOpacity));
            painter->fillRect(area, fill);
            if (object_.frameWidthPx > 0) {
                painter->setPen(QPen(object_.frameColour, object_.frameWidthPx, Qt::SolidLine,
                                     Qt::SquareCap, Qt::MiterJoin));
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(area);
            }
            break;
        }
        case TObjectLook::LabelledBox:
            painter->fillRect(area, QColor(255, 255, 255, 40));
            if (!object_.label.isEmpty()) {
                QFont font = painter->font();
                font.setPixelSize(12);
                painter->setFont(font);
                painter->setPen(QColor(0x20, 0x20, 0x20));
                painter->drawText(area, Qt::AlignCenter | Qt::TextWordWrap, object_.label);
            }
            break;
    }
}

// The scene must hear of a size change before the rectangle is altered, because boundingRect reads
// it. A pure move needs only setPos.
void TObjectPictureItem::SetRect(const QRect& rect) {
    if (rect.size() != object_.rect.size())
        prepareGeometryChange();
    object_.rect = rect;
    setPos(rect.topLeft());
}

// The geometry is announced even when the size is unchanged, as the look and frame width also
// affect the bounds.
void TObjectPictureItem::SetObject(const TCanvasObject& object) {
    prepareGeometryChange();
    object_ = object;
    setPos(object_.rect.topLeft());
    update();
}

// The picture must be non-null and outlive the box's use of it, since SetRect calls it unchecked.
// Scene focus is turned off; the focused look depends on focused_ alone, which SetFocused sets.
TRectBox::TRectBox(const TCanvasObject& object, TObjectPictureItem* picture, QSize canvasSize)
    : name_(object.name),
      hint_(object.hint),
      label_(object.label),
      passiveFrame_(object.passiveFrame),
      frameColour_(object.look == TObjectLook::Highlight ? object.frameColour
                                                         : QColor(0x30, 0x60, 0xD0)),
      frameWidthPx_(std::max(object.frameWidthPx, 1)),
      picture_(picture),
      canvasSize_(canvasSize),
      rect_(object.rect) {
    setPos(rect_.topLeft());
    setAcceptHoverEvents(true);
    setFlag(QGraphicsItem::ItemIsFocusable, false);
    setCursor(Qt::SizeAllCursor);
}

// Dividing by scale_ keeps the room for the text constant on screen: 2 * 10 / 0.5 is 40 scene
// units at half size, still 20 view pixels.
QRectF TRectBox::boundingRect() const {
    const double margin = HandleScenePx() + 1;
    return LocalRect().adjusted(-margin, -margin - 2 * kInfoTextPx / scale_, margin,
                                margin + 2 * kInfoTextPx / scale_);
}

void TRectBox::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QRectF area = LocalRect();
    if (focused_ || passiveFrame_) {
        QPen pen(focused_ ? frameColour_ : kPassiveFrameColour);
        // A cosmetic pen keeps its width in view pixels at every zoom.
        pen.setCosmetic(true);
        pen.setWidth(focused_ ? 2 : 1);
        if (!focused_)
            pen.setStyle(Qt::DashLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(area);
    }
    if (!focused_)
        return;
    const double handle = HandleScenePx();
    for (const TBoxGrip grip :
         {TBoxGrip::TopLeft, TBoxGrip::Top, TBoxGrip::TopRight, TBoxGrip::Right,
          TBoxGrip::BottomRight, TBoxGrip::Bottom, TBoxGrip::BottomLeft, TBoxGrip::Left}) {
        // Such a box shows a single handle, and GripAtScene turns its grips into Move, so it can't
        // be sized by dragging.
        if (PictureSized() && grip != TBoxGrip::TopLeft)
            continue;
        painter->fillRect(HandleRect(area, grip, handle), handleColour_);
    }
    // Position and size above the box, in screen-sized type.
    QFont font = painter->font();
    font.setPixelSize(kInfoTextPx);
    painter->save();
    // Undoes the view's zoom, so the numbers from here to restore are view pixels; the handle size
    // is multiplied by scale_ to match.
    painter->scale(1 / scale_, 1 / scale_);
    painter->setFont(font);
    const QString text = QString("L:%1 T:%2  W:%3 H:%4")
                             .arg(rect_.x())
                             .arg(rect_.y())
                             .arg(rect_.width())
                             .arg(rect_.height());
    // If the handle comes to 6 view pixels, the text runs from -22 to -8, ending 2 pixels above
    // the handle.
    const QRectF textArea(2, -kInfoTextPx - 6 - handle * scale_, 220, kInfoTextPx + 4);
    const QRectF used = painter->boundingRect(textArea, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->fillRect(used.adjusted(-2, 0, 2, 0), QColor(255, 255, 255, 210));
    painter->setPen(kInfoTextColour);
    painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

// Emits nothing, so an owner may call it without hearing its own change back; mouseMoveEvent sends
// GeometryChanged itself.
void TRectBox::SetRect(const QRect& rect) {
    if (rect == rect_)
        return;
    if (rect.size() != rect_.size())
        prepareGeometryChange();
    rect_ = rect;
    setPos(rect.topLeft());
    picture_->SetRect(rect);
    update();
}

void TRectBox::SetFocused(bool focused) {
    if (focused_ == focused)
        return;
    focused_ = focused;
    update();
}

// Zero and negative scales are refused because scale_ is a divisor in boundingRect and paint. The
// bounds depend on it, so the scene is told before it changes.
void TRectBox::SetViewScale(double scale) {
    if (scale <= 0 || scale == scale_)
        return;
    prepareGeometryChange();
    scale_ = scale;
}

QString TRectBox::HintText() const {
    return QString("%1 (%2x%3)").arg(hint_).arg(rect_.width()).arg(rect_.height());
}

TBoxGrip TRectBox::GripAtScene(QPointF scenePoint) const {
    const QPointF local = mapFromScene(scenePoint);
    if (!focused_) {
        // With a handle size of 0, a hit anywhere in an unfocused box counts as Move, never as
        // sizing.
        const TBoxGrip inside = GripAt(LocalRect(), local, 0);
        return inside == TBoxGrip::None ? TBoxGrip::None : TBoxGrip::Move;
    }
    TBoxGrip grip = GripAt(LocalRect(), local, HandleScenePx());
    if (PictureSized() && grip != TBoxGrip::None)
        grip = TBoxGrip::Move;
    return grip;
}

void TRectBox::hoverEnterEvent(QGraphicsSceneHoverEvent* event) {
    setToolTip(HintText());
    QGraphicsObject::hoverEnterEvent(event);
}

void TRectBox::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    // The cursor stays as it is during a drag, even if the mouse slips off the handle.
    if (grip_ == TBoxGrip::None) {
        const TBoxGrip grip = GripAtScene(event->scenePos());
        setCursor(GripCursor(grip == TBoxGrip::None ? TBoxGrip::Move : grip));
    }
    QGraphicsObject::hoverMoveEvent(event);
}

void TRectBox::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The grip is taken before the press focuses the box, as the handles
    // of an unfocused box are not there to grab.
    TBoxGrip grip = GripAtScene(event->scenePos());
    if (grip == TBoxGrip::None)
        grip = TBoxGrip::Move;
    // Slots of Pressed run before the drag state is stored, so pressRect_ includes any change they
    // make to the rectangle. They must not delete the box, which is still used below.
    emit Pressed(this);
    grip_ = grip;
    pressScenePos_ = event->scenePos();
    pressRect_ = rect_;
    emit DragStarted(this);
    event->accept();
}

void TRectBox::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (grip_ == TBoxGrip::None)
        return;
    // Measuring the whole way from the press, not from the last event, stops rounding errors
    // adding up. Halves round away from zero: 3.6 gives 4 and -2.5 gives -3.
    const QPointF moved = event->scenePos() - pressScenePos_;
    const QPoint delta(static_cast<int>(std::lround(moved.x())),
                       static_cast<int>(std::lround(moved.y())));
    const QRect next = ClampBox(DraggedBox(pressRect_, grip_, delta), canvasSize_, grip_);
    // Movements that leave the clamped rectangle unchanged send no signal.
    if (next == rect_)
        return;
    SetRect(next);
    setToolTip(HintText());
    emit GeometryChanged(this);
}

void TRectBox::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    if (grip_ == TBoxGrip::None) {
        event->ignore();
        return;
    }
    // Reset before the signal, so slots see the drag as over. A click without movement also sends
    // DragFinished, with no GeometryChanged before it.
    grip_ = TBoxGrip::None;
    emit DragFinished(this);
}

// The base version would treat the second press as a new mousePressEvent. Without that call no
// drag starts, and the release that follows finds no grip and is ignored.
void TRectBox::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit Activated(this);
}

}  // namespace vidlomar
