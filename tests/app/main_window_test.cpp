/*
 * Tests the main window and the parts around it: how it locks during a build, how its shell
 * follows the preferences, where its toolbars dock, and what a restricted window offers. The
 * window tests run on a fixture that points VIDLOMAR_HOME and XDG_CONFIG_HOME into a temporary
 * folder; the preferences and projects a test needs are written there before the TMainWindow is
 * constructed. The startup tests drive a TStartupController directly, with lambdas in place of the
 * save, the command line run and the clock. The recent projects are tested without a window, on a
 * plain array and on a bare QMenu.
 */
#include "main_window/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <cstdlib>
#include <filesystem>

#include "app/demo_project.h"
#include "fs/file_bytes.h"
#include "image/bitmap.h"
#include "main_window/movie_build_controller.h"
#include "main_window/recent_projects_menu.h"
#include "main_window/startup_controller.h"
#include "paths/home_folder.h"
#include "settings/user_registry.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

// The environment belongs to the whole process, so the variables last only from SetUp to TearDown.
// `folder` is constructed before the one and destroyed after the other, which keeps its paths
// valid throughout a test.
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("VIDLOMAR_HOME", folder.File("home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
        // Makes "home" along with "home/Projects", so this one call prepares the folders that both
        // Prefs and Project write into.
        std::filesystem::create_directories(folder.File("home/Projects"));
    }
    void TearDown() override {
        ::unsetenv("VIDLOMAR_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
    }
    // Call this before constructing the window: the tests expect the values to be in effect as
    // soon as the constructor returns.
    void Prefs(const std::string& text) {
        WriteFileAtomically(folder.File("home/reelPrefs.ini"), text);
    }
    // An empty file is enough for the start page, which takes the caption from the file name. Such
    // a project can be listed, but it holds nothing to open.
    void Project(const std::string& name) {
        WriteFileAtomically(folder.File("home/Projects/" + name), "");
    }
    testing::TempFolder folder;
};

// Sees the window and the cursor while a frame is built.
class WatchingProgress : public TFMovieProgress {
  public:
    explicit WatchingProgress(const QWidget& window) : window_(window) {}
    // Each call overwrites the sample before it, so the flags end up with the state at the last
    // step reported.
    void StepWithStatus(const std::string&) override {
        enabledDuring = window_.isEnabled();
        busyDuring = QApplication::overrideCursor() != nullptr;
    }
    // The defaults are the state outside a build. If no step were ever reported, busyDuring would
    // stay false and the test would fail rather than pass by accident.
    bool enabledDuring = true;
    bool busyDuring = false;

  private:
    const QWidget& window_;
};

TEST_F(MainWindowTest, BuildDisablesTheWindowAndShowsTheBusyCursorUnlessQuiet) {
    const std::string file = testing::WriteDemoProject(folder.File("home"));
    TCommandLine line({});
    TMainWindow window(line);
    ASSERT_TRUE(window.OpenProject(QString::fromStdString(file)));
    struct Case {
        const char* label;
        TFrameRange range;
        bool enabledDuring;
    };
    // The range decides whether the window is locked: the whole movie disables it, frame 1 alone
    // leaves it enabled. The cursor is busy either way.
    const Case cases[] = {
        {"whole", TFrameRange::WholeMovie(), false},
        {"alone", TFrameRange::FrameAlone(1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh watcher for each case, so that flags sampled in the first build can't stand in
        // for the second.
        WatchingProgress progress(window);
        ASSERT_TRUE(window.Builds().Build(folder.File("movie.swf"), c.range,
                                          BuildTarget::InternalPreview, progress));
        EXPECT_EQ(progress.enabledDuring, c.enabledDuring);
        EXPECT_TRUE(progress.busyDuring);
        EXPECT_TRUE(window.isEnabled());
        // Qt keeps override cursors on a stack, so null here shows that the build took back what
        // it had set. A leftover cursor would also make the next case's busy check pass by itself.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// ToolbarAlign=2 docks the main toolbar at the bottom. No side is given for the advanced toolbar,
// so the left area checked below is its default.
TEST_F(MainWindowTest, ShellFollowsThePreferences) {
    // "Gone" heads the recent names but has no project file, "Intro" has both a recent entry and a
    // file, and "Setup" has only a file. This tells the two lists apart: the start page shows
    // Intro and Setup, the File menu Intro alone.
    Prefs(
        "[Main]\r\nDetailView=1\r\nAdvancedToolbar=0\r\nToolbarAlign=2\r\n"
        "[Recent]\r\nFile1=Gone\r\nFile2=Intro\r\n");
    Project("Intro.vqp");
    Project("Setup.Part.vqp");
    TCommandLine line({});
    TMainWindow window(line);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("فيدلومار - Qomva Corporation"));
    EXPECT_EQ(window.toolBarArea(window.Ui().tbar), Qt::BottomToolBarArea);
    EXPECT_EQ(window.toolBarArea(window.Ui().advancedToolbar), Qt::LeftToolBarArea);
    EXPECT_TRUE(window.Ui().detailViewItem->isChecked());
    EXPECT_FALSE(window.Ui().advancedToolbarItem->isChecked());

    QListWidget* projects = window.findChild<QListWidget*>("projects");
    ASSERT_NE(projects, nullptr);
    // The new-movie and import items come first.
    ASSERT_EQ(projects->count(), 4);
    // Rows 0 and 1 are those two items, which leaves 2 and 3 for the projects. "Setup.Part.vqp"
    // shows that the cut is not made at the extension.
    EXPECT_EQ(projects->item(3)->text(), "Setup");  // caption up to the first "."
    // Only recent names still in the list get a menu item.
    QStringList recent;
    // The recent items share one object name, so they are picked out by it and not by their
    // position among the other File menu items.
    for (QAction* action : window.Ui().fileMenu->actions()) {
        if (action->objectName() == "recentItem")
            recent << action->text();
    }
    EXPECT_EQ(recent, QStringList{"Intro"});
}

TEST_F(MainWindowTest, TheViewMenuDocksEitherToolbarOnAnySideAndTheWindowKeepsIt) {
    // The digit at the end of an item's name tells the toolbar, 1 for the main and 2 for the
    // advanced one. Each toolbar has a key of its own, and the stored numbers mean 1 top, 2
    // bottom, 3 left and 4 right.
    const struct {
        const char* item;
        bool advanced;
        Qt::ToolBarArea area;
        const char* stored;
    } cases[] = {
        {"Left1", false, Qt::LeftToolBarArea, "ToolbarAlign=3"},
        {"Right1", false, Qt::RightToolBarArea, "ToolbarAlign=4"},
        {"Bottom1", false, Qt::BottomToolBarArea, "ToolbarAlign=2"},
        {"Top2", true, Qt::TopToolBarArea, "AdvancedToolbarAlign=1"},
        {"Right2", true, Qt::RightToolBarArea, "AdvancedToolbarAlign=4"},
    };
    // The cases share one home folder, so each first window starts with the sides that the cases
    // before it have stored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        {
            // The inner block destroys this window before the next one is constructed, so
            // `reopened` has to take its side from the preferences.
            TCommandLine line({});
            TMainWindow window(line);
            QAction* item = window.findChild<QAction*>(c.item);
            ASSERT_NE(item, nullptr);
            item->trigger();
            QToolBar* bar = c.advanced ? window.Ui().advancedToolbar : window.Ui().tbar;
            EXPECT_EQ(window.toolBarArea(bar), c.area);
            EXPECT_TRUE(item->isChecked());
            // Read while the window is still open: the choice is stored when the item is
            // triggered, not when the window closes.
            EXPECT_NE(ReadFileBytes(folder.File("home/reelPrefs.ini")).find(c.stored),
                      std::string::npos);
            // The main toolbar's captions show only across the window.
            const bool across = c.area == Qt::TopToolBarArea || c.area == Qt::BottomToolBarArea;
            if (!c.advanced)
                EXPECT_EQ(bar->toolButtonStyle(),
                          across ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        }
        TCommandLine line({});
        TMainWindow reopened(line);
        EXPECT_EQ(
            reopened.toolBarArea(c.advanced ? reopened.Ui().advancedToolbar : reopened.Ui().tbar),
            c.area);
        EXPECT_TRUE(reopened.findChild<QAction*>(c.item)->isChecked());
    }
}

TEST_F(MainWindowTest, CaptionsAndTaskPaneItemsToggleByTheirKeysAndFollowThePage) {
    TCommandLine line({});
    TMainWindow window(line);
    // The shortcuts below are sent as key events, and a child widget's isVisible is true only
    // inside a shown window, so the window has to be on screen first.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const TMainWindowUi& ui = window.Ui();
    QAction* captions = window.findChild<QAction*>("CaptionsonToolbar1");
    QAction* taskPane = window.findChild<QAction*>("TaskPane1");
    ASSERT_TRUE(captions && taskPane);
    EXPECT_EQ(ui.tbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // Sending the action's own shortcut keeps this test independent of which keys are assigned.
    // Captions start switched on, so the first press turns them off.
    QTest::keySequence(&window, captions->shortcut());
    EXPECT_FALSE(captions->isChecked());
    EXPECT_EQ(ui.tbar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QTest::keySequence(&window, taskPane->shortcut());
    EXPECT_FALSE(taskPane->isChecked());
    EXPECT_FALSE(ui.sidePanel->isVisible());
    QTest::keySequence(&window, taskPane->shortcut());
    EXPECT_TRUE(ui.sidePanel->isVisible());

    // The start page offers the task pane; the frame editor the toolbars.
    QMenu* sides = window.findChild<QMenu*>("mainToolbarSides");
    ASSERT_NE(sides, nullptr);
    EXPECT_TRUE(taskPane->isVisible());
    // Asks the submenu's entry in its parent menu. QMenu::isVisible would tell only whether the
    // submenu is popped up at the moment.
    EXPECT_FALSE(sides->menuAction()->isVisible());
    EXPECT_FALSE(ui.advancedToolbarItem->isVisible());
    // No project is open here: the items follow the current page of the stack, so changing the
    // page is enough.
    ui.pages->setCurrentWidget(ui.editorPage);
    EXPECT_FALSE(taskPane->isVisible());
    EXPECT_TRUE(sides->menuAction()->isVisible());
    EXPECT_TRUE(ui.advancedToolbarItem->isVisible());
}

TEST_F(MainWindowTest, RestrictedWindowHidesNewAndRenamesClose) {
    TCommandLine line({"-E", "Intro.vqp"});
    TMainWindow window(line);
    // The window need not be shown for the checks that follow, because QAction::isVisible reads
    // the action's own flag and not what is on the screen.
    window.RestrictWindow();
    EXPECT_FALSE(window.Ui().newItem->isVisible());
    EXPECT_FALSE(window.Ui().saveAsItem->isEnabled());
    EXPECT_FALSE(window.Ui().exportItem->isEnabled());
    EXPECT_EQ(window.Ui().closeItem->text(), QString::fromUtf8("&إنهاء"));
}

TEST_F(MainWindowTest, StartupTimerStampsTheFirstRunWritesTheRegistryThenRunsTheCommandLine) {
    const struct {
        TDateTime lastUpgrade;
        TDateTime expected;
        int saves;
    } cases[] = {
        {0, 46000, 1},      // the first run is stamped with today and saved
        {45000, 45000, 0},  // a later run keeps its stamp
    };
    // The application version is shared by the whole process, so the old one is kept and put back
    // for the tests that run afterwards.
    const QString programVersion = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion("7.2.1");
    for (const auto& c : cases) {
        TOptions options;
        options.lastUpgrade = c.lastUpgrade;
        TUserRegistry registry(folder.File("registry.ini"));
        // The counters and the loop are declared before the controller because its callbacks refer
        // to them; they are destroyed after it.
        int saves = 0;
        int runs = 0;
        QEventLoop loop;
        TStartupController startup(options, registry,
                                   {.savePreferences = [&] { ++saves; },
                                    .runCommandLine =
                                        [&] {
                                            // Quitting here lets exec return once the running
                                            // handler is done, so what the tick did has taken
                                            // effect before the checks.
                                            ++runs;
                                            loop.quit();
                                        },
                                    .today = [] { return TDateTime(46000); }});
        // If the tick never came, the loop would still end after 10000 ms with runs at 0, and the
        // test would fail instead of hanging. With the loop as its context, the timer is dropped
        // when a case ends sooner.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);  // the deadline
        // True is the case of a shown window, whose tick waits for a second turn of the event
        // loop; exec goes on turning until it comes.
        startup.Arm(true);
        loop.exec();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(options.lastUpgrade, c.expected);
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(registry.ReadString("InstallPath"), HomeFolder());
        EXPECT_EQ(registry.ReadString("Version"), "7.2.1");
    }
    QCoreApplication::setApplicationVersion(programVersion);
}

// With no window shown first the tick runs at the first turn of the event
// loop; with one it waits for its second.
TEST_F(MainWindowTest, StartupTickRunsAtOnceWhenNoWindowIsShown) {
    for (const bool windowShown : {false, true}) {
        TOptions options;
        // A stamp other than 0 makes this a later run, so there is nothing to save.
        options.lastUpgrade = 45000;
        TUserRegistry registry(folder.File("registry.ini"));
        int runs = 0;
        TStartupController startup(options, registry,
                                   {.savePreferences = [] {},
                                    .runCommandLine = [&] { ++runs; },
                                    .today = [] { return TDateTime(46000); }});
        startup.Arm(windowShown);
        // Handles the pending events once and returns, which is enough for the tick when no window
        // is shown and one turn too few when one is.
        QCoreApplication::processEvents();
        EXPECT_EQ(runs, windowShown ? 0 : 1) << windowShown;
    }
}

TEST(RecentProjects, NewestFirstWithoutCopiesAndAtMostFive) {
    std::array<std::string, 5> recent = {"a", "b", "c", "d", "e"};
    // "c" is already at index 2, so it moves to the front, "a" and "b" shift down by one, and "d"
    // and "e" keep their places.
    RememberRecentProject(recent, "c");
    EXPECT_EQ(recent, (std::array<std::string, 5>{"c", "a", "b", "d", "e"}));
    // "f" is new, so all the names shift down and the last one, "e", drops out of the five places.
    RememberRecentProject(recent, "f");
    EXPECT_EQ(recent, (std::array<std::string, 5>{"f", "c", "a", "b", "d"}));
}

TEST(RecentProjectsMenu, ListedNamesGoBeforeBackupAndOpenWithoutTheirAmpersands) {
    QMenu fileMenu;
    QAction* open = fileMenu.addAction("open");
    QAction* backup = fileMenu.addAction("backup");
    QStringList opened;
    TRecentProjectsMenu menu(&fileMenu, backup, [&](const QString& name) { opened << name; });
    // The predicate turns down only "Gone"; the two empty names are left out by the menu itself.
    // Two names and a separator therefore go in before `backup`, which makes five actions with
    // "open".
    menu.Build({"R&D", "Gone", "Intro", "", ""},
               [](const QString& name) { return name != "Gone"; });
    QList<QAction*> items = fileMenu.actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0], open);
    EXPECT_EQ(items[1]->text(), "R&D");
    EXPECT_EQ(items[2]->text(), "Intro");
    EXPECT_TRUE(items[3]->isSeparator());
    EXPECT_EQ(items[4], backup);
    items[1]->trigger();
    EXPECT_EQ(opened, QStringList{"RD"});

    menu.Remove("Intro");  // a deleted project leaves the menu
    // actions() returns a copy, so the list is read again after the removal. The separator stays
    // as long as a recent name does: open, R&D, separator, backup.
    items = fileMenu.actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[1]->text(), "R&D");
}

}  // namespace
}  // namespace vidlomar
