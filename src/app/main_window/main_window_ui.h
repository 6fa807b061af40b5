#pragma once
// The widgets of the main window, built in one place so the window class only
// wires them. Object names follow the form's component names, so tests and
// later controllers find them.

#include <QAction>

class QLabel;
class QListWidget;
class QTableView;
class QProgressBar;
class QMainWindow;
class QMenu;
class QStackedWidget;
class QToolBar;
class QWidget;

namespace vidlomar {

class TFrameListView;

struct TMainWindowUi {
    QMenu* fileMenu = nullptr;
    QMenu* editMenu = nullptr;
    QMenu* viewMenu = nullptr;
    QMenu* movieMenu = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* newItem = nullptr;
    QAction* openItem = nullptr;
    QAction* saveItem = nullptr;
    QAction* saveAsItem = nullptr;
    QAction* closeItem = nullptr;
    QAction* exportItem = nullptr;
    QAction* multiExportItem = nullptr;
    QAction* backupItem = nullptr;
    QAction* restoreItem = nullptr;
    QAction* renameProjectItem = nullptr;
    QAction* deleteProjectItem = nullptr;
    QAction* cleanUpItem = nullptr;
    QAction* recoverItem = nullptr;
    QAction* exitItem = nullptr;
    QAction* undoItem = nullptr;
    QAction* redoItem = nullptr;
    QAction* detailViewItem = nullptr;
    QAction* advancedToolbarItem = nullptr;
    QAction* autoSizeItem = nullptr;
    QAction* mouseClickItem = nullptr;
    QAction* keyClickItem = nullptr;
    QAction* visualClickItem = nullptr;
    QAction* showMouseItem = nullptr;
    QAction* doubleSizeItem = nullptr;
    QAction* recordNewFramesItem = nullptr;
    QAction* additionalFramesItem = nullptr;
    QAction* recordingOptionsItem = nullptr;
    // The options dialog's pages of the open movie, and the program's.
    QAction* projectDetailsItem = nullptr;
    QAction* movieStartEndItem = nullptr;
    QAction* playbackControlsItem = nullptr;
    QAction* previewItem = nullptr;
    QAction* htmlCodeItem = nullptr;
    QAction* copyHtmlItem = nullptr;
    QAction* helpItem = nullptr;
    QAction* aboutItem = nullptr;
    QToolBar* tbar = nullptr;
    QToolBar* advancedToolbar = nullptr;
    QStackedWidget* pages = nullptr;
    QWidget* projectPage = nullptr;
    QWidget* editorPage = nullptr;
    QWidget* sidePanel = nullptr;
    QLabel* panelTitle = nullptr;
    QLabel* panelText = nullptr;
    QLabel* exportMultipleLink = nullptr;
    QProgressBar* progressBar = nullptr;
    QListWidget* projects = nullptr;
    // The start page's list: the project list, or the open project's frames.
    QStackedWidget* pscreens = nullptr;
    TFrameListView* frames = nullptr;
    // Page 2, the "advanced information" grid over the frames table.
    QTableView* advancedGrid = nullptr;

    void Build(QMainWindow* window);
};

// The docking side of a toolbar from its stored alignment code
// (1 top, 2 bottom, 3 left, 4 right).
Qt::ToolBarArea ToolBarAreaOf(int alignmentCode);
int AlignmentCodeOf(Qt::ToolBarArea area);

}  // namespace vidlomar
