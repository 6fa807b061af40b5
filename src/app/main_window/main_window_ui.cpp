/*
 * Builds the main window's menus, toolbars, stacked pages and status bar, and converts between
 * stored toolbar codes and Qt docking areas. Build runs in one pass and its order matters: the
 * menus create the actions first, then the toolbars and the project list reuse those same QAction
 * objects, so enabling, checking or renaming an action shows everywhere it appears. Nothing is
 * connected here; callers reach the widgets through the struct's pointers, which stay null until
 * Build has run. Every widget and action gets a Qt parent, so the struct deletes nothing itself.
 */
#include "main_window/main_window_ui.h"

#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "frames/frame_list_view.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

// The menu becomes the action's parent and owner, so the pointer returned is only borrowed. The
// text is looked up once, at this call, and is not refreshed afterwards. A checkable item starts
// unchecked, since Build sets no check state.
QAction* AddItem(QMenu* menu, const char* name, const char* textKey, bool checkable = false) {
    QAction* action = menu->addAction(Text(textKey));
    action->setObjectName(name);
    action->setCheckable(checkable);
    return action;
}

}  // namespace

// Code 1 has no case of its own: it shares the default with every unknown code, so 0 or 7 also
// docks at the top instead of failing.
Qt::ToolBarArea ToolBarAreaOf(int code) {
    switch (code) {
        case 2:
            return Qt::BottomToolBarArea;
        case 3:
            return Qt::LeftToolBarArea;
        case 4:
            return Qt::RightToolBarArea;
        default:
            return Qt::TopToolBarArea;
    }
}

// The reverse of ToolBarAreaOf, so the two switches must change together. Codes 1 to 4 survive a
// round trip (4 gives the right area, which gives 4 again), while an unknown code such as 7 comes
// back as 1.
int AlignmentCodeOf(Qt::ToolBarArea area) {
    switch (area) {
        case Qt::BottomToolBarArea:
            return 2;
        case Qt::LeftToolBarArea:
            return 3;
        case Qt::RightToolBarArea:
            return 4;
        default:
            return 1;
    }
}

// Call it once for a window that is not null. A second call would add another set of menus to the
// same menu bar and overwrite the pointers to the first.
void TMainWindowUi::Build(QMainWindow* window) {
    window->setObjectName("MainForm");
    QStyle* style = window->style();

    fileMenu = window->menuBar()->addMenu(Text("MenuFile"));
    fileMenu->setObjectName("fileMenu");
    newItem = AddItem(fileMenu, "newItem", "MenuNew");
    newItem->setIcon(style->standardIcon(QStyle::SP_FileIcon));
    // The standard key follows the platform's convention, unlike the fixed combinations below.
    // Keep all of them distinct: when two active shortcuts share a key, Qt reports it as ambiguous
    // and triggers neither action.
    newItem->setShortcut(QKeySequence::New);
    openItem = AddItem(fileMenu, "openItem", "MenuOpen");
    openItem->setIcon(style->standardIcon(QStyle::SP_DialogOpenButton));
    saveItem = AddItem(fileMenu, "saveItem", "MenuSave");
    saveItem->setIcon(style->standardIcon(QStyle::SP_DialogSaveButton));
    saveAsItem = AddItem(fileMenu, "saveAsItem", "MenuSaveAs");
    saveAsItem->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    closeItem = AddItem(fileMenu, "closeItem", "MenuClose");
    exportItem = AddItem(fileMenu, "exportItem", "MenuExport");
    exportItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    multiExportItem = AddItem(fileMenu, "multiExport", "ExportMultipleMovies");
    multiExportItem->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    fileMenu->addSeparator();
    // Recent projects are inserted before this item.
    backupItem = AddItem(fileMenu, "backupItem", "MenuBackup");
    restoreItem = AddItem(fileMenu, "restoreItem", "MenuRestore");
    fileMenu->addSeparator();
    renameProjectItem = AddItem(fileMenu, "renameProjectItem", "RenameProjectItem");
    renameProjectItem->setShortcut(Qt::Key_F2);
    deleteProjectItem = AddItem(fileMenu, "deleteProjectItem", "DeleteProjectItem");
    deleteProjectItem->setShortcut(QKeySequence::Delete);
    cleanUpItem = AddItem(fileMenu, "cleanUpItem", "CleanUpItem");
    recoverItem = AddItem(fileMenu, "recoverItem", "RecoverItem");
    fileMenu->addSeparator();
    exitItem = AddItem(fileMenu, "exitItem", "MenuExit");

    editMenu = window->menuBar()->addMenu(Text("MenuEdit"));
    editMenu->setObjectName("editMenu");
    undoItem = AddItem(editMenu, "undoItem", "MenuUndo");
    redoItem = AddItem(editMenu, "redoItem", "MenuRedo");

    viewMenu = window->menuBar()->addMenu(Text("MenuView"));
    viewMenu->setObjectName("viewMenu");
    // The last argument makes the item checkable. It toggles its own check mark when chosen, so a
    // handler should read the new state rather than flip it again.
    detailViewItem = AddItem(viewMenu, "detailViewItem", "MenuDetailView", true);
    advancedToolbarItem = AddItem(viewMenu, "advancedToolbarItem", "MenuAdvancedToolbar", true);

    movieMenu = window->menuBar()->addMenu(Text("MenuMovie"));
    movieMenu->setObjectName("movieMenu");
    autoSizeItem = AddItem(movieMenu, "autoSizeItem", "MenuAutoSizeCaptions", true);
    mouseClickItem = AddItem(movieMenu, "mouseClickItem", "MenuMouseClickAudio", true);
    keyClickItem = AddItem(movieMenu, "keyClickItem", "MenuKeyboardClickAudio", true);
    visualClickItem = AddItem(movieMenu, "visualClickItem", "MenuVisualClick", true);
    showMouseItem = AddItem(movieMenu, "showMouseItem", "MenuShowMouse", true);
    doubleSizeItem = AddItem(movieMenu, "doubleSizeItem", "MenuDoubleSize", true);
    movieMenu->addSeparator();
    recordNewFramesItem = AddItem(movieMenu, "recordNewFramesItem", "MenuRecordNewFrames");
    recordNewFramesItem->setShortcut(Qt::CTRL | Qt::Key_R);
    additionalFramesItem = AddItem(movieMenu, "additionalFramesItem", "MenuAdditionalFrames");
    additionalFramesItem->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_R);
    recordingOptionsItem = AddItem(movieMenu, "recordingOptionsItem", "MenuRecordingOptions");
    recordingOptionsItem->setShortcut(Qt::CTRL | Qt::ALT | Qt::Key_R);

    projectDetailsItem = AddItem(movieMenu, "ProjectDetails1", "MenuMovieInformation");
    projectDetailsItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    movieStartEndItem = AddItem(movieMenu, "MovieStartEnd", "MenuMovieStartEnd");
    movieStartEndItem->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    playbackControlsItem = AddItem(movieMenu, "PlaybackControls", "MenuPlaybackControls");
    playbackControlsItem->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    movieMenu->addSeparator();
    previewItem = AddItem(movieMenu, "PreviewinBrowser1", "MenuPreviewInBrowser");
    previewItem->setShortcut(Qt::Key_F9);
    htmlCodeItem = AddItem(movieMenu, "HTMLCode1", "MenuHtmlCode");
    htmlCodeItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    copyHtmlItem = AddItem(movieMenu, "CopyHTMLtoClipboard1", "MenuCopyHtml");
    copyHtmlItem->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));

    helpMenu = window->menuBar()->addMenu(Text("MenuHelp"));
    helpMenu->setObjectName("helpMenu");
    helpItem = AddItem(helpMenu, "helpItem", "MenuHelpContents");
    helpItem->setShortcut(Qt::Key_F1);
    // F1 in any window of the program that is not shadowed by a dialog.
    helpItem->setShortcutContext(Qt::ApplicationShortcut);
    aboutItem = AddItem(helpMenu, "aboutItem", "MenuAbout");
    aboutItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));

    // The window is only the bar's parent at this point. A toolbar is not docked until addToolBar
    // is called on the main window, and Build leaves that step to its caller.
    tbar = new QToolBar(Text("ToolbarMain"), window);
    tbar->setObjectName("tbar");
    tbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // These are the File menu's own actions, not copies, which is why the menus have to be built
    // before the toolbars.
    tbar->addAction(newItem);
    tbar->addAction(openItem);
    tbar->addAction(saveItem);
    advancedToolbar = new QToolBar(Text("ToolbarAdvanced"), window);
    advancedToolbar->setObjectName("advancedToolbar");
    advancedToolbar->addAction(exportItem);
    advancedToolbar->addAction(backupItem);
    advancedToolbar->addAction(restoreItem);

    // Page numbers follow the order of the addWidget calls below: 0 is the project page, 1 the
    // editor page, 2 the grid. Inserting a page earlier would shift the later numbers. The first
    // page added becomes the current one.
    pages = new QStackedWidget(window);
    pages->setObjectName("pages");

    // The local pointer keeps the splitter type for the setStretchFactor calls further down, as
    // projectPage is a plain QWidget pointer.
    auto* splitter = new QSplitter(Qt::Horizontal, pages);
    projectPage = splitter;
    projectPage->setObjectName("projectPage");
    // A splitter takes in its child widgets in the order they are created, without an addWidget
    // call. The side panel is therefore index 0 and pscreens index 1, and the stretch factors
    // below count on that order.
    sidePanel = new QWidget(splitter);
    sidePanel->setObjectName("sidePanel");
    // Wide enough for either heading, so the list does not move with the selection.
    sidePanel->setMinimumWidth(220);
    auto* sideLayout = new QVBoxLayout(sidePanel);
    panelTitle = new QLabel(Text("WelcomeHeading").trimmed(), sidePanel);
    panelTitle->setObjectName("panelTitle");
    QFont headingFont = panelTitle->font();
    headingFont.setBold(true);
    // The heading is scaled from the label's own font, so it follows the user's font size: 10
    // points become 14.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    panelTitle->setFont(headingFont);
    panelText = new QLabel(sidePanel);
    panelText->setObjectName("panelText");
    panelText->setWordWrap(true);
    // AlignLeading follows the layout direction, so the text starts on the right in a
    // right-to-left layout.
    panelText->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    sideLayout->addWidget(panelTitle);
    // The stretch of 1 gives the text all the spare height, which keeps the title at the top and
    // the link below at the bottom.
    sideLayout->addWidget(panelText, 1);
    // Its text is English: the paragraph keeps the panel's direction, so the
    // link sits on the reading side like the texts above it.
    exportMultipleLink = new QLabel(
        "<div dir=\"rtl\"><a href=\"export\">" + Text("ExportMultipleMovies") + "</a></div>",
        sidePanel);
    exportMultipleLink->setObjectName("exportMultipleLink");
    // A hidden widget takes no room in the layout, so the text reaches the bottom of the panel
    // until the link is shown.
    exportMultipleLink->setVisible(false);
    sideLayout->addWidget(exportMultipleLink);
    pscreens = new QStackedWidget(splitter);
    pscreens->setObjectName("pscreens");
    projects = new QListWidget(pscreens);
    projects->setObjectName("projects");
    // The project list is index 0 of this inner stack and the frame list index 1, so the start
    // page opens with the projects.
    pscreens->addWidget(projects);
    frames = new TFrameListView(pscreens);
    pscreens->addWidget(frames);
    // Several projects can be selected at once with Ctrl or Shift, so a command on this list has
    // to expect more than one item.
    projects->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Delete and F2 act on the list only, not on the editor's pages.
    for (QAction* command : {renameProjectItem, deleteProjectItem}) {
        // With this context a key works only while the focus is in a widget the action was added
        // to, or in one of its children. Adding the action to the list is thus what makes the key
        // work there.
        command->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        projects->addAction(command);
    }
    // The list's own commands also on its context menu.
    projects->addAction(backupItem);
    projects->addAction(restoreItem);
    // This policy builds the context menu from the list's actions in the order they were added:
    // rename, delete, backup, restore. An action added to the list for its shortcut alone would
    // show up there too.
    projects->setContextMenuPolicy(Qt::ActionsContextMenu);
    splitter->setStretchFactor(0, 1);
    // When the window grows, most of the extra width goes to the lists and less to the side panel.
    splitter->setStretchFactor(1, 3);
    pages->addWidget(projectPage);

    editorPage = new QWidget(pages);
    editorPage->setObjectName("editorPage");
    // The layout installs itself on the page it is given as parent. It stays empty here and is
    // reached through editorPage->layout().
    new QVBoxLayout(editorPage);
    pages->addWidget(editorPage);

    advancedGrid = new QTableView(pages);
    advancedGrid->setObjectName("advancedGrid");
    // The grid is for reading: no click or key opens a cell editor, and a click selects the whole
    // row.
    advancedGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    advancedGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    pages->addWidget(advancedGrid);

    // The window takes ownership of the stack, and with it of all the pages.
    window->setCentralWidget(pages);
    window->statusBar()->setObjectName("statusBar");
    progressBar = new QProgressBar(window->statusBar());
    progressBar->setObjectName("ProgressBar1");
    progressBar->setVisible(false);
    // A permanent widget sits at the far end of the status bar, where temporary messages do not
    // cover it. The bar was hidden explicitly above, so it stays out of sight until a caller shows
    // it.
    window->statusBar()->addPermanentWidget(progressBar);
    window->resize(960, 640);
}

}  // namespace vidlomar
