/*
 * Shows one frame with its objects and the two pointers in a QGraphicsScene, in which one scene
 * unit is one frame pixel. Edits are reported by name: a box or a key changes the geometry here
 * and signals tell the owner, who can answer with UpdateObject or SetObjects. boxes_ and pictures_
 * are filled in step and give the stacking order by index, while focused_ points to one of the
 * boxes and is reset when they are rebuilt. Zooming scales the view and leaves frame coordinates
 * alone.
 */
#include "canvas/frame_canvas.h"

#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "canvas/box_geometry.h"
#include "canvas/pointer_item.h"
#include "canvas/pointer_picture.h"
#include "canvas/rect_box.h"

namespace vidlomar {
namespace {

// Stacking: the frame, the path, the objects' pictures, the boxes with the
// focused one on top, then the pointers, so that a pointer over a box can
// still be picked up (only its drawn pixels catch the mouse).
constexpr double kPathZ = 1;
// An object's index is added to this base, so later objects lie above earlier ones.
constexpr double kPictureZ = 10;
constexpr double kBoxZ = 200000;
constexpr double kFocusedBoxZ = 400000;
constexpr double kPointerZ = 500000;
constexpr double kZoomStep = 1.25;
// The path starts a little inside the start pointer.
constexpr int kPathStartOffsetPx = 4;

}  // namespace

TFrameCanvas::TFrameCanvas(QWidget* parent)
    : QGraphicsView(parent), scene_(new QGraphicsScene(this)) {
    setObjectName("img");
    setScene(scene_);
    setBackgroundBrush(QColor(0x9A, 0x9E, 0xA6));
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::StrongFocus);
    // A wheel zoom keeps the frame point under the mouse where it is.
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setOptimizationFlags(QGraphicsView::DontSavePainterState);
    setMouseTracking(true);

    frameItem_ = scene_->addPixmap({});
    frameItem_->setTransformationMode(Qt::SmoothTransformation);
    frameItem_->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
    QPen pathPen(QColor(0, 0, 255, 50));
    pathPen.setWidth(1);
    pathItem_ = scene_->addLine({}, pathPen);
    pathItem_->setZValue(kPathZ);
    const QPixmap pointer = QPixmap::fromImage(PointerPicture(0));
    // Makes one drop handler per pointer. The owner may call SetPointers while the signal runs;
    // PlacePointers afterwards shows whatever pointers_ then holds, so an unanswered drop springs
    // back.
    const auto dropped = [this](TCanvasPointer which) {
        return [this, which](QPoint shownAt, QPoint pressedAt, QPoint releasedAt) {
            emit PointerDropped(which, shownAt, pressedAt, releasedAt);
            // Where the owner put it, or back.
            PlacePointers();
        };
    };
    startPointer_ = new TPointerItem(dropped(TCanvasPointer::Start), [this] { FollowPointers(); });
    endPointer_ = new TPointerItem(dropped(TCanvasPointer::End), [this] { FollowPointers(); });
    for (TPointerItem* item : {startPointer_, endPointer_}) {
        item->setPixmap(pointer);
        item->setZValue(kPointerZ);
        item->setVisible(false);
        scene_->addItem(item);
    }
    pathItem_->setVisible(false);
}

TFrameCanvas::~TFrameCanvas() = default;

void TFrameCanvas::SetFramePicture(const QImage& picture) {
    frameItem_->setPixmap(QPixmap::fromImage(picture));
    // A picture of the same size leaves the zoom and the scene rectangle alone; one of another
    // size is fitted anew while fit_ is on.
    if (picture.size() != frameSize_) {
        frameSize_ = picture.size();
        scene_->setSceneRect(QRectF(QPointF(0, 0), QSizeF(frameSize_)));
        if (fit_)
            ApplyZoom(FitZoom());
    }
}

void TFrameCanvas::SetPointers(const TCanvasPointers& pointers) {
    pointers_ = pointers;
    // The kind shown is kept as data 0 of the start item. Before the first change there is no
    // data, which reads as 0, the kind whose picture the constructor set.
    if (startPointer_->data(0).toInt() != pointers.kind) {
        const QPixmap pointer = QPixmap::fromImage(PointerPicture(pointers.kind));
        startPointer_->setPixmap(pointer);
        endPointer_->setPixmap(pointer);
        startPointer_->setData(0, pointers.kind);
    }
    PlacePointers();
}

void TFrameCanvas::PlacePointers() {
    startPointer_->setPos(pointers_.start);
    endPointer_->setPos(pointers_.end);
    startPointer_->setVisible(pointers_.visible);
    endPointer_->setVisible(pointers_.visible);
    pathItem_->setLine(
        QLineF(pointers_.start + QPoint(kPathStartOffsetPx, kPathStartOffsetPx), pointers_.end));
    pathItem_->setVisible(pointers_.visible && pointers_.pathVisible);
}

// During a drag the items are ahead of pointers_, so the line is drawn from their own positions.
void TFrameCanvas::FollowPointers() {
    pathItem_->setLine(
        QLineF(startPointer_->pos() + QPointF(kPathStartOffsetPx, kPathStartOffsetPx),
               endPointer_->pos()));
}

TCanvasPointer TFrameCanvas::PointerAt(QPoint viewPoint) const {
    // items() lists the topmost item first, so of two overlapping pointers the upper one is found.
    for (QGraphicsItem* item : items(viewPoint)) {
        if (item == endPointer_ && item->isVisible())
            return TCanvasPointer::End;
        if (item == startPointer_ && item->isVisible())
            return TCanvasPointer::Start;
    }
    return TCanvasPointer::None;
}

std::optional<QPoint> TFrameCanvas::EndPointerViewPoint() const {
    if (!endPointer_->isVisible())
        return std::nullopt;
    return mapFromScene(endPointer_->pos());
}

void TFrameCanvas::SetObjects(const std::vector<TCanvasObject>& objects) {
    // Kept as a name, because the box itself is deleted below.
    const QString focusedName = FocusedName();
    // Deleting an item takes it out of the scene too. The boxes go first, as each one holds a
    // pointer to its picture.
    for (TRectBox* box : boxes_)
        delete box;
    for (TObjectPictureItem* picture : pictures_)
        delete picture;
    boxes_.clear();
    pictures_.clear();
    focused_ = nullptr;
    const double scale = transform().m11();
    for (const TCanvasObject& object : objects) {
        auto* picture = new TObjectPictureItem(object);
        picture->setZValue(kPictureZ + static_cast<double>(pictures_.size()));
        scene_->addItem(picture);
        pictures_.push_back(picture);
        auto* box = new TRectBox(object, picture, frameSize_);
        box->setZValue(kBoxZ + static_cast<double>(boxes_.size()));
        box->SetViewScale(scale);
        scene_->addItem(box);
        boxes_.push_back(box);
        ConnectBox(box);
    }
    // focused_ is null here, so FocusBox focuses the new box and emits FocusChanged even though
    // the name is the same. If the object is gone, the owner is told that nothing has the focus.
    if (!focusedName.isEmpty() && Box(focusedName))
        FocusBox(focusedName);
    else if (!focusedName.isEmpty())
        emit FocusChanged({});
}

bool TFrameCanvas::UpdateObject(const TCanvasObject& object) {
    TRectBox* box = Box(object.name);
    if (!box)
        return false;
    // Changes the existing items in place, so focus and stacking stay.
    box->Picture()->SetObject(object);
    box->SetRect(object.rect);
    return true;
}

void TFrameCanvas::Clear() {
    SetObjects({});
    frameItem_->setPixmap({});
    frameSize_ = {};
    scene_->setSceneRect({});
    pointers_ = {};
    PlacePointers();
}

void TFrameCanvas::ConnectBox(TRectBox* box) {
    connect(box, &TRectBox::Pressed, this, [this](TRectBox* pressed) {
        FocusBox(pressed->Name());
        setFocus(Qt::MouseFocusReason);
    });
    connect(box, &TRectBox::DragStarted, this,
            [this](TRectBox* dragged) { emit EditStarted(dragged->Name(), false); });
    connect(box, &TRectBox::DragFinished, this,
            [this](TRectBox* dragged) { emit EditFinished(dragged->Name()); });
    connect(box, &TRectBox::GeometryChanged, this,
            [this](TRectBox* moved) { emit BoxMoved(moved->Name(), moved->Rect()); });
    connect(box, &TRectBox::Activated, this,
            [this](TRectBox* activated) { emit ObjectActivated(activated->Name()); });
}

TRectBox* TFrameCanvas::Box(const QString& name) const {
    const auto found = std::find_if(boxes_.begin(), boxes_.end(),
                                    [&name](const TRectBox* box) { return box->Name() == name; });
    return found == boxes_.end() ? nullptr : *found;
}

TRectBox* TFrameCanvas::BoxAt(QPoint viewPoint) const {
    for (QGraphicsItem* item : items(viewPoint)) {
        // An item can lie under the point without being grabbed there, so the grip decides and the
        // search goes on to the boxes below.
        if (auto* box = dynamic_cast<TRectBox*>(item);
            box && box->GripAtScene(mapToScene(viewPoint)) != TBoxGrip::None)
            return box;
    }
    return nullptr;
}

QString TFrameCanvas::FocusedName() const {
    return focused_ ? focused_->Name() : QString();
}

void TFrameCanvas::FocusBox(const QString& name) {
    // An empty or unknown name takes the focus away.
    TRectBox* box = name.isEmpty() ? nullptr : Box(name);
    if (box == focused_)
        return;
    if (focused_) {
        focused_->SetFocused(false);
        // The box returns to the layer its index gives, so the third one goes back to 200002.
        const auto at = std::find(boxes_.begin(), boxes_.end(), focused_);
        focused_->setZValue(kBoxZ + static_cast<double>(at - boxes_.begin()));
    }
    focused_ = box;
    if (focused_) {
        focused_->SetFocused(true);
        focused_->setZValue(kFocusedBoxZ);
        ensureVisible(focused_->sceneBoundingRect(), 8, 8);
    }
    emit FocusChanged(FocusedName());
}

void TFrameCanvas::FocusNextBox() {
    if (boxes_.empty())
        return;
    // Without a focused box find returns the end, and the walk starts at the first box, as it does
    // after the last.
    const auto at = std::find(boxes_.begin(), boxes_.end(), focused_);
    const auto next = (at == boxes_.end() || at + 1 == boxes_.end()) ? boxes_.begin() : at + 1;
    FocusBox((*next)->Name());
}

void TFrameCanvas::StepFocusedBox(int dx, int dy, bool sizing) {
    if (!focused_)
        return;
    if (sizing && focused_->PictureSized())
        return;
    const QRect next = KeyStepBox(focused_->Rect(), frameSize_, dx, dy, sizing);
    const QString name = focused_->Name();
    // EditStarted and EditFinished are sent even when the limits hold the box where it is;
    // BoxMoved between them tells of a real change.
    emit EditStarted(name, true);
    if (next != focused_->Rect()) {
        focused_->SetRect(next);
        emit BoxMoved(name, next);
    }
    emit EditFinished(name);
}

void TFrameCanvas::keyPressEvent(QKeyEvent* event) {
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    // Shift is let through, as it turns an arrow key into sizing; keys with Ctrl or Alt go to the
    // base class.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain) {
        switch (event->key()) {
            case Qt::Key_Left:
                return StepFocusedBox(-1, 0, shift);
            case Qt::Key_Right:
                return StepFocusedBox(1, 0, shift);
            case Qt::Key_Up:
                return StepFocusedBox(0, -1, shift);
            case Qt::Key_Down:
                return StepFocusedBox(0, 1, shift);
            case Qt::Key_Tab:
                return FocusNextBox();
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (focused_)
                    emit ObjectActivated(focused_->Name());
                return;
            case Qt::Key_PageUp:
                emit StepRequested(-1);
                return;
            case Qt::Key_PageDown:
                emit StepRequested(1);
                return;
            case Qt::Key_Delete:
                if (focused_)
                    emit DeleteRequested(focused_->Name());
                return;
            default:
                break;
        }
    }
    QGraphicsView::keyPressEvent(event);
}

// With false, Qt delivers Tab to keyPressEvent, where it reaches FocusNextBox.
bool TFrameCanvas::focusNextPrevChild(bool) {
    // Tab walks the boxes, not the window's widgets.
    return false;
}

void TFrameCanvas::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Clears the focus for a press on the bare frame. A press on a box is left to its Pressed
    // signal, and one on a pointer keeps the focused box.
    if (event->button() == Qt::LeftButton && PointerAt(at) == TCanvasPointer::None && !BoxAt(at))
        FocusBox({});
    setFocus(Qt::MouseFocusReason);
    QGraphicsView::mousePressEvent(event);
}

void TFrameCanvas::wheelEvent(QWheelEvent* event) {
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    // One wheel notch is 120 units: 240 gives two steps, a factor of 1.25 * 1.25 = 1.5625. Smaller
    // amounts are cut to 0 and change nothing, but are still accepted, so the view does not
    // scroll.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) {
        fit_ = false;
        ApplyZoom(zoom_ * std::pow(kZoomStep, steps));
    }
    event->accept();
}

void TFrameCanvas::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    if (fit_)
        ApplyZoom(FitZoom());
}

double TFrameCanvas::FitZoom() const {
    if (frameSize_.isEmpty())
        return 1.0;
    // Leaves a 4 pixel margin and does not enlarge: a 1600 x 1200 frame in an 804 x 604 viewport
    // gives min(800 / 1600, 600 / 1200) = 0.5, and a small frame stays at 1.
    const QSize room = viewport()->size() - QSize(4, 4);
    const double zoom = std::min(static_cast<double>(room.width()) / frameSize_.width(),
                                 static_cast<double>(room.height()) / frameSize_.height());
    return std::clamp(zoom, kMinZoom, 1.0);
}

void TFrameCanvas::ZoomToFit() {
    fit_ = true;
    ApplyZoom(FitZoom());
}

void TFrameCanvas::SetZoom(double zoom) {
    // A zoom chosen by hand ends the fitting on resize until ZoomToFit turns it on again.
    fit_ = false;
    ApplyZoom(zoom);
}

void TFrameCanvas::ZoomIn() {
    SetZoom(zoom_ * kZoomStep);
}

void TFrameCanvas::ZoomOut() {
    SetZoom(zoom_ / kZoomStep);
}

void TFrameCanvas::ApplyZoom(double zoom) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // Close to 100 % is 100 %, so that pixels stay sharp after a few steps.
    if (std::abs(zoom - 1.0) < 0.01)
        zoom = 1.0;
    const bool changed = zoom != zoom_;
    zoom_ = zoom;
    setTransform(QTransform::fromScale(zoom, zoom));
    // Each box is told the zoom so that its handles can keep their screen size.
    for (TRectBox* box : boxes_)
        box->SetViewScale(zoom);
    if (changed)
        emit ZoomChanged(zoom_);
}

QImage TFrameCanvas::RenderFrame(bool withPointer) const {
    QImage picture(frameSize_, QImage::Format_RGB32);
    picture.fill(Qt::black);
    // A painter cannot work on an image without pixels.
    if (frameSize_.isEmpty())
        return picture;
    // Boxes, and the outlines of click boxes and rollover areas, are the
    // editor's: the movie draws neither.
    std::vector<QGraphicsItem*> hidden;
    for (TRectBox* box : boxes_) {
        for (QGraphicsItem* item :
             {static_cast<QGraphicsItem*>(box), static_cast<QGraphicsItem*>(box->Picture())}) {
            const bool editorOnly =
                item == box || box->Picture()->Object().look == TObjectLook::LabelledBox;
            // Items that were already hidden are not noted, so the restore below does not reveal
            // them.
            if (editorOnly && item->isVisible()) {
                item->setVisible(false);
                hidden.push_back(item);
            }
        }
    }
    if (!withPointer) {
        for (QGraphicsItem* item :
             std::initializer_list<QGraphicsItem*>{startPointer_, endPointer_, pathItem_}) {
            if (item->isVisible()) {
                item->setVisible(false);
                hidden.push_back(item);
            }
        }
    }
    {
        QPainter painter(&picture);
        // Scene to picture is one to one, so the view's zoom and scroll position play no part.
        scene_->render(&painter, QRectF(picture.rect()), scene_->sceneRect());
    }
    for (QGraphicsItem* item : hidden)
        item->setVisible(true);
    return picture;
}

}  // namespace vidlomar
