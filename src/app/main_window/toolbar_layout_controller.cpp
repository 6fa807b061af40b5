/*
 * Keeps three things in step for each toolbar: the side it is docked on, the ticked item in the
 * View menu and the side code in the options. A menu choice goes through Dock and is then saved,
 * while a drag with the mouse is read back from the window by FollowDrag. Both ways end in
 * ApplyButtonStyle, because the side decides whether captions fit. The constructor builds the
 * menus first, docks the bars from the options next and connects the window's signals last.
 */
#include "main_window/toolbar_layout_controller.h"

#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QStackedWidget>
#include <QToolBar>
#include <algorithm>
#include <utility>

#include "main_window/main_window_ui.h"
#include "preferences/options.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

// In side code order, so a code's entry is at code - 1: code 3 reads index 2, the left side. The
// names below follow the same order.
constexpr const char* kSideTexts[4] = {"MenuDockTop", "MenuDockBottom", "MenuDockLeft",
                                       "MenuDockRight"};
constexpr const char* kSideNames[4] = {"Top", "Bottom", "Left", "Right"};

bool Horizontal(Qt::ToolBarArea area) {
    return area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
}

}  // namespace

TToolbarLayoutController::TToolbarLayoutController(QMainWindow& window, const TMainWindowUi& ui,
                                                   TOptions& options,
                                                   std::function<void()> savePreferences,
                                                   QObject* parent)
    : QObject(parent),
      window_(window),
      ui_(ui),
      options_(options),
      savePreferences_(std::move(savePreferences)) {
    QMenu* view = ui_.viewMenu;
    view->addSeparator();
    // The side menus are made before the bars are docked, because they fill the arrays whose items
    // Dock ticks; until then those hold null.
    mainSideMenu_ = SideMenu("mainToolbarSides", "MenuMainToolbarSide", 1, mainSides_,
                             &TToolbarLayoutController::DockMainToolbar);
    advancedSideMenu_ = SideMenu("advancedToolbarSides", "MenuAdvancedToolbarSide", 2,
                                 advancedSides_, &TToolbarLayoutController::DockAdvancedToolbar);
    ui_.advancedToolbarItem->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A));
    view->addAction(ui_.advancedToolbarItem);

    captionsItem_ = view->addAction(Text("MenuCaptionsOnToolbar"));
    captionsItem_->setObjectName("CaptionsonToolbar1");
    captionsItem_->setCheckable(true);
    // Ticked before the signal is connected, so ShowCaptions does not run during construction; the
    // tick agrees with the initial value of captions_.
    captionsItem_->setChecked(true);
    captionsItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));
    connect(captionsItem_, &QAction::toggled, this, &TToolbarLayoutController::ShowCaptions);

    taskPaneItem_ = view->addAction(Text("MenuTaskPane"));
    taskPaneItem_->setObjectName("TaskPane1");
    taskPaneItem_->setCheckable(true);
    taskPaneItem_->setChecked(true);
    taskPaneItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K));
    connect(taskPaneItem_, &QAction::toggled, this, &TToolbarLayoutController::ShowTaskPane);
    view->addSeparator();

    // Docked before topLevelChanged is connected, so placing the bars at start saves nothing. Dock
    // clamps the stored code: 0 goes to the top, 9 to the right.
    Dock(ui_.tbar, options_.ToolbarAlign, mainSides_);
    Dock(ui_.advancedToolbar, options_.AdvancedToolbarAlign, advancedSides_);
    for (QToolBar* bar : {ui_.tbar, ui_.advancedToolbar}) {
        // The signal comes with true when a bar is lifted off and with false when it lands; only a
        // landing has a side to store.
        connect(bar, &QToolBar::topLevelChanged, this, [this](bool floating) {
            if (!floating)
                FollowDrag();
        });
    }
    connect(ui_.pages, &QStackedWidget::currentChanged, this,
            &TToolbarLayoutController::FollowPage);
    ApplyButtonStyle();
    // Called once by hand, since currentChanged reports only later changes of page.
    FollowPage();
}

QMenu* TToolbarLayoutController::SideMenu(const char* name, const char* textKey, int suffix,
                                          std::array<QAction*, 4>& items,
                                          void (TToolbarLayoutController::*dock)(int)) {
    QMenu* menu = ui_.viewMenu->addMenu(Text(textKey));
    menu->setObjectName(name);
    // The group is exclusive, so ticking one side unticks the one before.
    auto* group = new QActionGroup(menu);
    for (int side = 1; side <= 4; ++side) {
        QAction* item = menu->addAction(Text(kSideTexts[side - 1]));
        // Side 3 with suffix 2 gives the object name "Left2".
        item->setObjectName(QString("%1%2").arg(kSideNames[side - 1]).arg(suffix));
        item->setCheckable(true);
        group->addAction(item);
        // Connected to triggered, not toggled: the setChecked calls in Dock and FollowDrag emit
        // only toggled, so they do not dock the bar again.
        connect(item, &QAction::triggered, this, [this, dock, side] { (this->*dock)(side); });
        items[side - 1] = item;
    }
    return menu;
}

void TToolbarLayoutController::DockMainToolbar(int sideCode) {
    Dock(ui_.tbar, sideCode, mainSides_);
    options_.ToolbarAlign = static_cast<uint8_t>(sideCode);
    savePreferences_();
}

void TToolbarLayoutController::DockAdvancedToolbar(int sideCode) {
    Dock(ui_.advancedToolbar, sideCode, advancedSides_);
    options_.AdvancedToolbarAlign = static_cast<uint8_t>(sideCode);
    savePreferences_();
}

void TToolbarLayoutController::Dock(QToolBar* bar, int sideCode,
                                    const std::array<QAction*, 4>& items) {
    sideCode = std::clamp(sideCode, 1, 4);
    // isHidden tells whether the bar itself was hidden; isVisible would also be false while the
    // window is not yet on screen.
    const bool hidden = bar->isHidden();
    // For a bar the window already has, addToolBar moves it to the new area.
    window_.addToolBar(ToolBarAreaOf(sideCode), bar);
    // Docking elsewhere does not show a toolbar the user hid.
    bar->setHidden(hidden);
    items[sideCode - 1]->setChecked(true);
    ApplyButtonStyle();
}

void TToolbarLayoutController::FollowDrag() {
    // Reads both bars, whichever was moved, so the handler need not know its sender; the one left
    // in place gets its present side again.
    const int mainSide = AlignmentCodeOf(window_.toolBarArea(ui_.tbar));
    const int advancedSide = AlignmentCodeOf(window_.toolBarArea(ui_.advancedToolbar));
    mainSides_[mainSide - 1]->setChecked(true);
    advancedSides_[advancedSide - 1]->setChecked(true);
    options_.ToolbarAlign = static_cast<uint8_t>(mainSide);
    options_.AdvancedToolbarAlign = static_cast<uint8_t>(advancedSide);
    ApplyButtonStyle();
    savePreferences_();
}

void TToolbarLayoutController::ShowCaptions(bool shown) {
    captions_ = shown;
    // Called directly, this emits toggled and enters the method once more with the same value.
    // That second setChecked changes nothing and emits nothing, so it ends there. ShowTaskPane
    // works the same way.
    captionsItem_->setChecked(shown);
    ApplyButtonStyle();
}

void TToolbarLayoutController::ShowTaskPane(bool shown) {
    taskPaneItem_->setChecked(shown);
    ui_.sidePanel->setVisible(shown);
}

void TToolbarLayoutController::ApplyButtonStyle() {
    // The captions fit only under buttons in a row; the advanced toolbar's
    // buttons are captions alone.
    const bool captions = captions_ && Horizontal(window_.toolBarArea(ui_.tbar));
    ui_.tbar->setToolButtonStyle(captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

void TToolbarLayoutController::FollowPage() {
    // The pages are compared by widget, not by index, so their order in the stack does not matter.
    const bool editor = ui_.pages->currentWidget() == ui_.editorPage;
    mainSideMenu_->menuAction()->setVisible(editor);
    advancedSideMenu_->menuAction()->setVisible(editor);
    ui_.advancedToolbarItem->setVisible(editor);
    taskPaneItem_->setVisible(!editor);
}

}  // namespace vidlomar
