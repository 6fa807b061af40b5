/*
 * Creates the actions for working on frames and places them in two menus of the menu bar, a pop-up
 * menu of the list and, if given, a toolbar. The same action object is used in each place, so
 * enabling, checking or renaming it once changes it there too. Nothing here carries out a command:
 * the owner connects to the actions' signals after Build and sets their state. Build fills the
 * struct's pointers, so it has to run before any of them is used.
 */
#include "main_window/frame_list_actions.h"

#include <QActionGroup>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "strings/ui_text.h"

namespace vidlomar {
namespace {

// The window given as owner becomes the parent and deletes the action. The text comes from its key
// in the text table, while the object name stays the same in any language. Without an icon name
// the action shows text only.
QAction* Item(QObject* owner, const char* name, const char* textKey, const QKeySequence& key,
              const char* icon = nullptr) {
    auto* action = new QAction(Text(textKey), owner);
    action->setObjectName(name);
    action->setShortcut(key);
    if (icon)
        action->setIcon(QIcon(QString(":/frames/%1.svg").arg(icon)));
    return action;
}

}  // namespace

void TFrameListActions::Build(QMainWindow* window, QMenu* before, QToolBar* toolbar,
                              QWidget* list) {
    openFrame = Item(window, "openFrame", "MenuFrameOpen", Qt::CTRL | Qt::Key_Return, "frame_open");
    // Right to left, the previous frame lies to the right.
    const bool rightToLeft = window->layoutDirection() == Qt::RightToLeft;
    // Only the icons are swapped for right to left; Alt+Left stays the key of the previous frame
    // and Alt+Right that of the next.
    previousFrame = Item(window, "backBtn", "MenuPreviousFrame", Qt::ALT | Qt::Key_Left,
                         rightToLeft ? "frame_next" : "frame_previous");
    nextFrame = Item(window, "forwardBtn", "MenuNextFrame", Qt::ALT | Qt::Key_Right,
                     rightToLeft ? "frame_previous" : "frame_next");
    frameDelete = Item(window, "frameDelete", "MenuFrameDelete", Qt::Key_Delete, "frame_delete");
    copy1 = Item(window, "Copy1", "MenuFrameCopy", QKeySequence::Copy, "frame_copy");
    paste1 = Item(window, "Paste1", "MenuFramePaste", QKeySequence::Paste, "frame_paste");
    pasteAtEnd = Item(window, "Pasteafterthisframe1", "MenuFramePasteAtEnd",
                      Qt::CTRL | Qt::SHIFT | Qt::Key_V);
    copyFrameToClipboard = Item(window, "CopyFrametoClipboard1", "MenuCopyFrameToClipboard",
                                Qt::CTRL | Qt::SHIFT | Qt::Key_F);
    replaceFrameWithClipboard =
        Item(window, "Replaceframewithclipboardcontents1", "MenuReplaceFrameWithClipboard",
             Qt::CTRL | Qt::ALT | Qt::Key_V);
    // The form's Ctrl+N and Ctrl+O belong to New and Open here.
    standard1 = Item(window, "Standard1", "MenuFrameStandard", Qt::CTRL | Qt::ALT | Qt::Key_N);
    fullColor1 = Item(window, "fullColor1", "MenuFrameFullColor", Qt::CTRL | Qt::ALT | Qt::Key_O);
    jpeg1 = Item(window, "Jpeg1", "MenuFrameJpeg", Qt::CTRL | Qt::Key_J);
    hiQuality1 = Item(window, "HiQuality1", "MenuFrameHiQuality", Qt::CTRL | Qt::Key_H);
    use1ColorPalette1 =
        Item(window, "Use1ColorPalette1", "MenuOneColorPalette", Qt::CTRL | Qt::ALT | Qt::Key_P);
    use1ColorPalette1->setCheckable(true);
    info1 = Item(window, "Info1", "MenuFrameInfo", Qt::CTRL | Qt::ALT | Qt::Key_G, "frame_info");
    info1->setCheckable(true);
    insertImageFrame = Item(window, "insertImageFrame", "MenuInsertImageFrame",
                            Qt::CTRL | Qt::ALT | Qt::Key_I, "frame_insert_image");
    insertBlankFrame = Item(window, "insertBlankFrame", "MenuInsertBlankFrame",
                            Qt::CTRL | Qt::ALT | Qt::Key_B, "frame_insert_blank");
    insertColoredFrame = Item(window, "insertColoredFrame", "MenuInsertColoredFrame",
                              Qt::CTRL | Qt::ALT | Qt::Key_C, "frame_insert_colour");

    // An action group is exclusive by default, so checking one format unchecks the other three,
    // and code that shows a frame's format needs to check just one of them.
    auto* formats = new QActionGroup(window);
    for (QAction* format : {standard1, fullColor1, jpeg1, hiQuality1}) {
        format->setCheckable(true);
        formats->addAction(format);
    }

    QMenuBar* bar = window->menuBar();
    frameMenu = new QMenu(Text("MenuFrame"), window);
    frameMenu->setObjectName("frameMenu");
    frameMenu->addActions({openFrame, previousFrame, nextFrame});
    frameMenu->addSeparator();
    frameMenu->addActions({copy1, paste1, pasteAtEnd, frameDelete});
    frameMenu->addSeparator();
    frameMenu->addActions({copyFrameToClipboard, replaceFrameWithClipboard});
    formatMenu = frameMenu->addMenu(Text("MenuFrameOptions"));
    formatMenu->setObjectName("frameOptionsMenu");
    formatMenu->addActions({standard1, fullColor1, jpeg1, hiQuality1});
    formatMenu->addSeparator();
    formatMenu->addAction(use1ColorPalette1);
    frameMenu->addSeparator();
    frameMenu->addAction(info1);
    insertMenu = new QMenu(Text("MenuInsert"), window);
    insertMenu->setObjectName("insertMenu");
    insertMenu->addActions({insertImageFrame, insertBlankFrame, insertColoredFrame});
    // Both menus go in before the same entry, one after the other, which gives the order Frame,
    // Insert, then the given menu. With no such menu, a null action makes the bar append them in
    // that order.
    bar->insertMenu(before ? before->menuAction() : nullptr, frameMenu);
    bar->insertMenu(before ? before->menuAction() : nullptr, insertMenu);

    // Copy, paste and delete act on the list only: elsewhere the same keys
    // belong to the project list and the canvas.
    for (QAction* scoped : {frameDelete, copy1, paste1, pasteAtEnd, openFrame}) {
        // This context makes a key work only while the list or a child of it has the focus. It
        // counts for the widgets an action was added to, hence the addAction on the list itself.
        scoped->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        list->addAction(scoped);
    }
    listPopup = new QMenu(list);
    listPopup->setObjectName("framesPopup");
    listPopup->addActions({openFrame, copy1, paste1, pasteAtEnd, frameDelete});
    listPopup->addSeparator();
    listPopup->addActions({insertImageFrame, insertBlankFrame, insertColoredFrame});
    listPopup->addSeparator();
    listPopup->addAction(info1);
    // Without this policy the list does not send the customContextMenuRequested signal that opens
    // the pop-up below.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives a position inside the list, while popup() wants one on the screen. The
    // lambda keeps a pointer to this struct, so the struct must stay at its address as long as the
    // pop-up lives.
    QObject::connect(list, &QWidget::customContextMenuRequested, listPopup,
                     [this, list](const QPoint& at) { listPopup->popup(list->mapToGlobal(at)); });

    // The toolbar is optional; with null the commands are still in the menus.
    if (toolbar) {
        toolbar->addSeparator();
        toolbar->addActions({previousFrame, nextFrame, frameDelete, insertImageFrame});
    }
}

}  // namespace vidlomar
