#include "main_window/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>
#include <cstdlib>
#include <filesystem>

#include "fs/file_bytes.h"
#include "main_window/recent_projects_menu.h"
#include "main_window/startup_controller.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("VIDLOMAR_HOME", folder.File("home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
        std::filesystem::create_directories(folder.File("home/Projects"));
    }
    void TearDown() override {
        ::unsetenv("VIDLOMAR_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
    }
    void Prefs(const std::string& text) {
        WriteFileAtomically(folder.File("home/reelPrefs.ini"), text);
    }
    void Project(const std::string& name) {
        WriteFileAtomically(folder.File("home/Projects/" + name), "");
    }
    testing::TempFolder folder;
};

TEST_F(MainWindowTest, ShellFollowsThePreferences) {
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
    EXPECT_EQ(projects->item(3)->text(), "Setup");  // caption up to the first "."
    // Only recent names still in the list get a menu item.
    QStringList recent;
    for (QAction* action : window.Ui().fileMenu->actions()) {
        if (action->objectName() == "recentItem")
            recent << action->text();
    }
    EXPECT_EQ(recent, QStringList{"Intro"});
}

TEST_F(MainWindowTest, RestrictedWindowHidesNewAndRenamesClose) {
    TCommandLine line({"-E", "Intro.vqp"});
    TMainWindow window(line);
    window.RestrictWindow();
    EXPECT_FALSE(window.Ui().newItem->isVisible());
    EXPECT_FALSE(window.Ui().saveAsItem->isEnabled());
    EXPECT_FALSE(window.Ui().exportItem->isEnabled());
    EXPECT_EQ(window.Ui().closeItem->text(), QString::fromUtf8("&إنهاء"));
}

TEST(RecentProjects, NewestFirstWithoutCopiesAndAtMostFive) {
    std::array<std::string, 5> recent = {"a", "b", "c", "d", "e"};
    RememberRecentProject(recent, "c");
    EXPECT_EQ(recent, (std::array<std::string, 5>{"c", "a", "b", "d", "e"}));
    RememberRecentProject(recent, "f");
    EXPECT_EQ(recent, (std::array<std::string, 5>{"f", "c", "a", "b", "d"}));
}

}  // namespace
}  // namespace vidlomar
