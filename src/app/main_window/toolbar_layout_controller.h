#pragma once
// Where the window's two toolbars dock and how they look, and whether the
// start page's task pane shows: the View menu's side items for either
// toolbar (stored as ToolbarAlign and AdvancedToolbarAlign), the button
// captions of both toolbars, and the task pane. The side menus and the
// advanced toolbar's item show on the frame editor page, the task pane's
// item on the others. GUI thread only.

#include <QObject>
#include <array>
#include <functional>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QToolBar;

namespace vidlomar {

struct TMainWindowUi;
struct TOptions;

class TToolbarLayoutController : public QObject {
    Q_OBJECT
  public:
    // `options` and `ui` outlive this; `savePreferences` writes the options.
    TToolbarLayoutController(QMainWindow& window, const TMainWindowUi& ui, TOptions& options,
                             std::function<void()> savePreferences, QObject* parent = nullptr);

    // Side codes 1 top, 2 bottom, 3 left, 4 right.
    void DockMainToolbar(int sideCode);
    void DockAdvancedToolbar(int sideCode);
    void ShowCaptions(bool shown);
    void ShowTaskPane(bool shown);

    // The View menu's items: Top1..Right1 for the main toolbar, Top2..Right2
    // for the advanced one, in side code order.
    const std::array<QAction*, 4>& MainSides() const { return mainSides_; }
    const std::array<QAction*, 4>& AdvancedSides() const { return advancedSides_; }
    QMenu* MainSideMenu() const { return mainSideMenu_; }
    QMenu* AdvancedSideMenu() const { return advancedSideMenu_; }
    QAction* CaptionsItem() const { return captionsItem_; }
    QAction* TaskPaneItem() const { return taskPaneItem_; }

  private:
    QMenu* SideMenu(const char* name, const char* textKey, int suffix,
                    std::array<QAction*, 4>& items, void (TToolbarLayoutController::*dock)(int));
    void Dock(QToolBar* bar, int sideCode, const std::array<QAction*, 4>& items);
    // A toolbar let go by the mouse on another side.
    void FollowDrag();
    void FollowPage();
    void ApplyButtonStyle();

    QMainWindow& window_;
    const TMainWindowUi& ui_;
    TOptions& options_;
    std::function<void()> savePreferences_;
    std::array<QAction*, 4> mainSides_{};
    std::array<QAction*, 4> advancedSides_{};
    QMenu* mainSideMenu_ = nullptr;
    QMenu* advancedSideMenu_ = nullptr;
    QAction* captionsItem_ = nullptr;
    QAction* taskPaneItem_ = nullptr;
    bool captions_ = true;
};

}  // namespace vidlomar
