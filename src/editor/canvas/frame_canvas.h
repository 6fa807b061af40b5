#pragma once
// The editing canvas (`img` in its scroll box): a QGraphicsView of one
// frame's picture with the objects drawn on it, a sizing box (TRectBox) per
// object keyed by the row's Name, the two mouse pointers and the path
// between them. It knows nothing of the frames table: its owner fills it
// and hears of moves, sizes and keys in frame pixels. Scene units are frame
// pixels at every zoom.
//
// Pictures are cached per object; a move or resize repaints only the box's
// area, never the whole frame. GUI thread only.

#include <QGraphicsView>
#include <QImage>
#include <map>
#include <optional>
#include <vector>

#include "canvas/canvas_object.h"

class QGraphicsLineItem;
class QGraphicsPixmapItem;

namespace vidlomar {

class TRectBox;
class TObjectPictureItem;
class TPointerItem;

// The pointer pictures: the start of the frame's movement, and its end.
enum class TCanvasPointer { None, Start, End };

// The pointer at the start of the frame's path and at its end, frame pixels.
struct TCanvasPointers {
    QPoint start;
    QPoint end;
    bool visible = false;      // both pointers (frames after the first)
    bool pathVisible = false;  // the blue line from start + (4, 4) to end
    int kind = 0;              // pointer kind of the frame (its Cursor)
};

class TFrameCanvas final : public QGraphicsView {
    Q_OBJECT
  public:
    static constexpr double kMinZoom = 0.05;
    static constexpr double kMaxZoom = 8.0;

    explicit TFrameCanvas(QWidget* parent = nullptr);
    ~TFrameCanvas() override;

    // The frame's picture; the canvas takes its size. Boxes stay.
    void SetFramePicture(const QImage& picture);
    QSize FrameSize() const { return frameSize_; }
    void SetPointers(const TCanvasPointers& pointers);
    const TCanvasPointers& Pointers() const { return pointers_; }
    // All objects anew, bottom first; the focus stays on the box of the same
    // name when there is one.
    void SetObjects(const std::vector<TCanvasObject>& objects);
    // The look and place of one object (found by name); false when absent.
    bool UpdateObject(const TCanvasObject& object);
    // Everything off the canvas.
    void Clear();

    TRectBox* Box(const QString& name) const;
    // In stacking order, bottom first.
    const std::vector<TRectBox*>& Boxes() const { return boxes_; }
    TRectBox* BoxAt(QPoint viewPoint) const;
    // The pointer picture shown under `viewPoint` (its drawn pixels).
    TCanvasPointer PointerAt(QPoint viewPoint) const;
    // Where the end pointer shows, in view coordinates; none when hidden.
    std::optional<QPoint> EndPointerViewPoint() const;
    QString FocusedName() const;
    // Focuses the box named `name` (empty: none) and shows it.
    void FocusBox(const QString& name);

    // Zoom: 1.0 is 100 %. Fit follows the window's size until another zoom
    // is chosen; it never enlarges a frame that fits at 100 %.
    void ZoomToFit();
    void SetZoom(double zoom);
    void ZoomIn();
    void ZoomOut();
    double Zoom() const { return zoom_; }
    bool FitsWindow() const { return fit_; }

    // The frame with its objects' pictures as the movie shows them, at
    // 100 %: without the boxes and the outlines of click boxes and rollover
    // areas; with the pointers and path when `withPointer` and shown.
    QImage RenderFrame(bool withPointer) const;

  signals:
    // The box `name` moved or was sized by the mouse or a key, to `rect`.
    void BoxMoved(const QString& name, QRect rect);
    // One user edit of a box begins and ends (a drag, or one key press:
    // `byKey`).
    void EditStarted(const QString& name, bool byKey);
    void EditFinished(const QString& name);
    // Double click or Enter on a box.
    void ObjectActivated(const QString& name);
    // Page Up (-1) or Page Down (+1).
    void StepRequested(int delta);
    // Delete with a focused box.
    void DeleteRequested(const QString& name);
    void FocusChanged(const QString& name);
    // A pointer picture dragged with the mouse was let go; frame pixels of
    // where it showed, where it was pressed and where it was let go. It
    // shows where SetPointers puts it next (back where it was until then).
    void PointerDropped(TCanvasPointer pointer, QPoint shownAt, QPoint pressedAt,
                        QPoint releasedAt);
    void ZoomChanged(double zoom);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    void ApplyZoom(double zoom);
    double FitZoom() const;
    void FocusNextBox();
    void StepFocusedBox(int dx, int dy, bool sizing);
    void PlacePointers();
    void FollowPointers();
    void ConnectBox(TRectBox* box);

    QGraphicsScene* scene_;
    QGraphicsPixmapItem* frameItem_;
    QGraphicsLineItem* pathItem_;
    TPointerItem* startPointer_;
    TPointerItem* endPointer_;
    QSize frameSize_;
    TCanvasPointers pointers_;
    std::vector<TRectBox*> boxes_;
    std::vector<TObjectPictureItem*> pictures_;
    TRectBox* focused_ = nullptr;
    double zoom_ = 1.0;
    bool fit_ = true;
};

}  // namespace vidlomar
