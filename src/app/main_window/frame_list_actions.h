#pragma once
// The frame list's commands: the Frame and Insert menus, the list's pop-up
// and the toolbar buttons, each with its key. Object names follow the form's
// component names so tests find them.

#include <QAction>

class QActionGroup;
class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;

namespace vidlomar {

struct TFrameListActions {
    QMenu* frameMenu = nullptr;
    QMenu* insertMenu = nullptr;
    QMenu* formatMenu = nullptr;
    QMenu* listPopup = nullptr;
    QAction* openFrame = nullptr;
    QAction* previousFrame = nullptr;  // backBtn
    QAction* nextFrame = nullptr;      // forwardBtn
    QAction* frameDelete = nullptr;
    QAction* copy1 = nullptr;
    QAction* paste1 = nullptr;
    QAction* pasteAtEnd = nullptr;  // Pasteafterthisframe1
    QAction* copyFrameToClipboard = nullptr;
    QAction* replaceFrameWithClipboard = nullptr;
    QAction* standard1 = nullptr;
    QAction* fullColor1 = nullptr;
    QAction* jpeg1 = nullptr;
    QAction* hiQuality1 = nullptr;
    QAction* use1ColorPalette1 = nullptr;
    QAction* info1 = nullptr;
    QAction* insertImageFrame = nullptr;
    QAction* insertBlankFrame = nullptr;
    QAction* insertColoredFrame = nullptr;

    // Adds the menus before `before` on the window's menu bar, the buttons to
    // `toolbar`, and the list-scoped keys and pop-up to `list`.
    void Build(QMainWindow* window, QMenu* before, QToolBar* toolbar, QWidget* list);
};

}  // namespace vidlomar
