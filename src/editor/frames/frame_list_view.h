#pragma once
// The frame list `frames`: thumbnails in rows that wrap, several selectable,
// reordered by dragging one frame onto another (the list scrolls while the
// pointer is near its top or bottom edge). A drop only asks: FrameDropped
// says which frame goes where, and the owner moves it in the table.

#include <QListView>

namespace vidlomar {

class TFrameListView final : public QListView {
    Q_OBJECT
  public:
    explicit TFrameListView(QWidget* parent = nullptr);

  signals:
    // Frame `source` dropped on frame `target` (1-based); target 0 for empty
    // space after the last frame.
    void FrameDropped(int source, int target);
    // Enter, or a double click on an item or the empty space.
    void Activated();
    // A key released on the list other than Delete (the side panel follows).
    void KeyReleased();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace vidlomar
