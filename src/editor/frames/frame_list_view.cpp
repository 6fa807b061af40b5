#include "frames/frame_list_view.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>

#include "frames/frame_list_model.h"

// The frame commands' icons are in this static library's own resource file.
static void InitFrameIcons() {
    Q_INIT_RESOURCE(frame_icons);
}

namespace vidlomar {
namespace {

// A little more than the thumbnail with its caption below it.
constexpr QSize kGridSize(96, 92);
// The Part's 5 pixels are a hard target for a pointer; this is the band the
// list scrolls in while a frame is dragged.
constexpr int kScrollMarginPx = 16;

// A frame of this list: a drag of this process carrying one (the list is
// the one frame list of the program).
bool FromThisList(const QDropEvent* event) {
    return DraggedFrameNumber(*event->mimeData()) > 0;
}

}  // namespace

TFrameListView::TFrameListView(QWidget* parent) : QListView(parent) {
    InitFrameIcons();
    setObjectName("frames");
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Snap);
    setUniformItemSizes(true);  // the layout asks no item but the first for its size
    setGridSize(kGridSize);
    setIconSize(QSize(68, 60));
    setSpacing(4);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setAutoScroll(true);
    setAutoScrollMargin(kScrollMarginPx);
    setWordWrap(false);
}

void TFrameListView::dragEnterEvent(QDragEnterEvent* event) {
    if (!FromThisList(event)) {
        event->ignore();
        return;
    }
    QListView::dragEnterEvent(event);
    event->acceptProposedAction();
}

void TFrameListView::dragMoveEvent(QDragMoveEvent* event) {
    if (!FromThisList(event)) {
        event->ignore();
        return;
    }
    QListView::dragMoveEvent(event);  // scrolls near the edges
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void TFrameListView::dropEvent(QDropEvent* event) {
    if (!FromThisList(event)) {
        event->ignore();
        return;
    }
    const int source = DraggedFrameNumber(*event->mimeData());
    const QModelIndex target = indexAt(event->position().toPoint());
    // The view takes no part in the move: the table is reordered and the
    // model reset by the owner.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    stopAutoScroll();
    setState(NoState);
    emit FrameDropped(source, target.isValid() ? target.row() + 1 : 0);
}

void TFrameListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit Activated();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void TFrameListView::keyReleaseEvent(QKeyEvent* event) {
    QListView::keyReleaseEvent(event);
    if (event->key() != Qt::Key_Delete && !event->isAutoRepeat())
        emit KeyReleased();
}

void TFrameListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QListView::mouseDoubleClickEvent(event);
    emit Activated();
}

}  // namespace vidlomar
