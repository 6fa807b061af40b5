/*
 * Drives the main window's start page over a temporary home folder with two small projects: the
 * tests select, rename and delete list entries, press Enter, trigger the clean-up, install plugin
 * archives and restore a backup. Outcomes are read from the widgets, from signals and from the
 * files on disk. Message boxes answer themselves and print to stderr, so a test captures stderr
 * around an action to learn what the user would be told.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <filesystem>
#include <fstream>

#include "archive/backup_archive.h"
#include "dialogs/std_message.h"
#include "main_window/main_window.h"
#include "main_window/project_list_controller.h"
#include "projectlist/project_backup.h"
#include "strings/string_table.h"
#include "strings/ui_text.h"
#include "support/temp_folder.h"
#include "support/zip_fixture.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;

// Builds the window on a fresh home folder for each test. The files are written before the window
// is made, since nothing here refreshes the list afterwards, and both environment variables stay
// set until the window is gone.
class StartPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("VIDLOMAR_HOME", folder.File("home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
        // Message boxes answer with their first button and print their text.
        TstdMessage::SetUnattended(true);
        // Alpha fills in Description and Info while Beta leaves both out, so the two cover the
        // side panel with and without texts. Folder names the directory under the home folder that
        // holds the project's frames, here 11111.
        Write("Projects/Alpha.vqp",
              "[Project]\r\nFolder=11111\r\nDescription=First one\r\nInfo=Line 1<cr>Line 2\r\n");
        Write("Projects/Beta.vqp", "[Project]\r\nFolder=22222\r\n");
        Write("11111/frame1.vqz", "a");
        Write("22222/frame1.vqz", "b");
        window = std::make_unique<TMainWindow>(line);
        projects = window->Ui().projects;
    }
    void TearDown() override {
        // The window goes first, so that whatever it does while closing still sees the temporary
        // home and the unattended message boxes.
        window.reset();
        TstdMessage::SetUnattended(false);
        ::unsetenv("VIDLOMAR_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
    }
    // Takes a path relative to the home folder and makes missing parent folders, so writing
    // "33333/frame1.vqz" also creates the folder 33333.
    void Write(const std::string& relative, const std::string& bytes) {
        const fs::path path = folder.File("home/" + relative);
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    bool Exists(const std::string& relative) { return fs::exists(folder.File("home/" + relative)); }
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::string ReadHome(const std::string& relative) {
        std::ifstream in(folder.File("home/" + relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Matches the whole caption, case included, and returns null when no entry has it; tests use
    // the null to show that an entry is gone.
    QListWidgetItem* Item(const QString& caption) {
        const auto found = projects->findItems(caption, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    void Select(std::initializer_list<const char*> captions) {
        projects->clearSelection();
        for (const char* caption : captions) {
            // The Select flag adds to the selection instead of replacing it, which is how two
            // captions end up selected together. The last caption becomes the current item.
            projects->setCurrentItem(Item(caption), QItemSelectionModel::Select);
        }
    }
    // Types `name` into the item's in-place editor and commits it.
    std::string Rename(const char* from, const QString& name) {
        ::testing::internal::CaptureStderr();
        // Changing the text emits the list's itemChanged signal, as a committed edit does, so the
        // rename runs inside this call and its messages are in the capture. The entry `from` must
        // exist, as the pointer is not checked.
        Item(from)->setText(name);
        return ::testing::internal::GetCapturedStderr();
    }

    testing::TempFolder folder;
    TCommandLine line{{}};
    std::unique_ptr<TMainWindow> window;
    QListWidget* projects = nullptr;
};

TEST_F(StartPageTest, SidePanelFollowsTheSelection) {
    const TMainWindowUi& ui = window->Ui();
    Select({"Alpha"});
    EXPECT_EQ(ui.panelTitle->text(), Text("MovieInfoHeading").trimmed());
    // The "<cr>" marker in the stored Info value is shown as a line break.
    EXPECT_EQ(ui.panelText->text(), "Line 1\nLine 2");
    EXPECT_EQ(projects->toolTip(), "First one");
    // The window is never shown here, so isVisible would be false for every widget; isHidden tells
    // whether the link itself was hidden.
    EXPECT_TRUE(ui.exportMultipleLink->isHidden());

    Select({"Beta"});  // no Info, no Description: the file name
    EXPECT_EQ(ui.panelText->text(), "Beta");
    Select({"Alpha", "Beta"});
    EXPECT_FALSE(ui.exportMultipleLink->isHidden());

    Select({Str("NewMovieItem").c_str()});
    EXPECT_EQ(ui.panelTitle->text(), Text("WelcomeHeading").trimmed());
    EXPECT_TRUE(ui.exportMultipleLink->isHidden());
}

TEST_F(StartPageTest, InPlaceRenameCleansTheNameOrKeepsTheOldCaption) {
    // The slash and the colon are dropped, so "Al/ph:a2" becomes "Alpha2", and the project file is
    // renamed to match.
    const std::string told = Rename("Alpha", "Al/ph:a2");
    EXPECT_NE(told.find(Str("InvalidNameCharacters")), std::string::npos);
    EXPECT_NE(Item("Alpha2"), nullptr);
    EXPECT_TRUE(Exists("Projects/Alpha2.vqp"));
    EXPECT_FALSE(Exists("Projects/Alpha.vqp"));

    const std::string refused = Rename("Alpha2", "Beta");
    EXPECT_NE(refused.find("The project \"Beta\" already exists"), std::string::npos);
    EXPECT_NE(Item("Alpha2"), nullptr);
    EXPECT_TRUE(Exists("Projects/Alpha2.vqp"));
    // A single match shows that the refused entry went back to its old caption and did not stay as
    // a second "Beta".
    EXPECT_EQ(projects->findItems("Beta", Qt::MatchExactly).size(), 1);
}

TEST_F(StartPageTest, DeleteAsksThenRemovesTheProjectAndItsFolder) {
    // This entry is selected but is not a project, so the delete command has nothing to work on
    // and says so.
    Select({Str("ImportProjectItem").c_str()});
    ::testing::internal::CaptureStderr();
    window->Ui().deleteProjectItem->trigger();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(Str("DeleteNoSelection")),
              std::string::npos);
    EXPECT_TRUE(Exists("Projects/Alpha.vqp"));

    Select({"Alpha"});
    ::testing::internal::CaptureStderr();
    window->Ui().deleteProjectItem->trigger();  // the unattended box answers OK
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Alpha"), std::string::npos);
    EXPECT_EQ(Item("Alpha"), nullptr);
    EXPECT_FALSE(Exists("Projects/Alpha.vqp"));
    // The frames folder is found through the project's Folder value, not its name, and goes with
    // the project; Beta's folder must stay.
    EXPECT_FALSE(Exists("11111"));
    EXPECT_TRUE(Exists("22222/frame1.vqz"));
}

TEST_F(StartPageTest, EnterOpensTheSelectedItem) {
    TProjectListController& list = window->ProjectList();
    QStringList opened;
    int recordings = 0;
    // Connected after the window's own handlers, which show their messages.
    QObject::connect(&list, &TProjectListController::OpenProjectRequested,
                     [&](const QString& file) { opened << file; });
    QObject::connect(&list, &TProjectListController::NewMovieRequested, [&] { ++recordings; });
    ::testing::internal::CaptureStderr();
    for (const char* caption : {"Beta", Str("NewMovieItem").c_str()}) {
        Select({caption});
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so the signals have already been counted
        // when the loop ends and no event loop is needed.
        QApplication::sendEvent(projects, &enter);
    }
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toStdString(), folder.File("home/Projects/Beta.vqp"));
    EXPECT_EQ(recordings, 1);
}

TEST_F(StartPageTest, CleanUpReportsAndKeepsFoldersItCannotAccountFor) {
    // No project file names 33333 as its folder, which makes it the one folder that may be
    // removed.
    Write("33333/frame1.vqz", "orphan");
    ::testing::internal::CaptureStderr();
    window->Ui().cleanUpItem->trigger();  // the unattended box answers Yes
    const std::string told = ::testing::internal::GetCapturedStderr();
    // The six bytes of the orphan round down to 0.0 meg, and the one folder removed counts as one
    // project.
    EXPECT_NE(told.find("0.0 meg recovered from 1 projects. 0 files failed."), std::string::npos)
        << told;
    EXPECT_FALSE(Exists("33333"));
    // The listed projects have no frames table to say which files they use.
    EXPECT_TRUE(Exists("11111/frame1.vqz"));
    EXPECT_TRUE(Exists("22222/frame1.vqz"));
}

TEST_F(StartPageTest, PluginArchivesUnpackIntoTheirFolderAndSystemOnesAreRefused) {
    // The source lies in a folder that is none of the targets, so a skin.bmp found under graphics
    // or images can only have come from unpacking.
    Write("plugin/skin.bmp", "BM");
    const std::string archive = folder.File("home/skin.sqx");
    WriteBackupArchive(archive, {folder.File("home/plugin/skin.bmp")});
    TCommandLineHost& host = window->CommandHost();
    const struct {
        TPluginTarget target;
        const char* written;  // nullptr: nothing may be written
    } cases[] = {
        {TPluginTarget::System, nullptr},
        {TPluginTarget::Graphics, "graphics/skin.bmp"},
        {TPluginTarget::Images, "images/skin.bmp"},
    };
    // The refused target has to come first: its check that neither graphics nor images exists
    // would fail once the later cases had unpacked into them.
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        host.InstallPlugin(archive, c.target);
        const std::string told = ::testing::internal::GetCapturedStderr();
        if (c.written) {
            EXPECT_TRUE(Exists(c.written)) << c.written;
            EXPECT_NE(told.find(Str("PluginInstalledMessage")), std::string::npos);
        } else {
            EXPECT_NE(told.find(Str("PluginSystemRefused")), std::string::npos);
            EXPECT_FALSE(Exists("graphics") || Exists("images"));
        }
    }
}

TEST_F(StartPageTest, APluginArchiveDeclaringTooMuchIsRefusedAndWritesNothing) {
    const std::string archive = folder.File("home/bomb.sqx");
    // Each entry holds one byte but declares 3,000,000,000. Either size alone fits in 32 bits,
    // while the sum of 6,000,000,000 does not, so the limit has to hold for the total and without
    // a wrapped sum.
    testing::WriteZipFixture(archive,
                             {{"a.bmp", "a", 3'000'000'000}, {"b.bmp", "b", 3'000'000'000}});
    TCommandLineHost& host = window->CommandHost();
    ::testing::internal::CaptureStderr();
    host.InstallPlugin(archive, TPluginTarget::Images);
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("Archive too large to restore"), std::string::npos) << told;
    EXPECT_EQ(told.find(Str("PluginInstalledMessage")), std::string::npos) << told;
    // Even the target folder is absent, so the refusal comes before anything is unpacked.
    EXPECT_FALSE(Exists("images"));
}

TEST_F(StartPageTest, ARestoredProjectWhoseNameIsTakenIsListedBesideIt) {
    const std::string archive = folder.File("Alpha.sqz");
    // The backup is made while Alpha is still listed, so restoring it is bound to meet a name
    // already in use.
    WriteProjectBackup(folder.File("home/Projects/Alpha.vqp"), "11111", archive);
    const std::string alphaBefore = ReadHome("Projects/Alpha.vqp");
    ::testing::internal::CaptureStderr();
    window->ProjectList().RestoreArchive(QString::fromStdString(archive));
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find(Text("RestoredBesideMessage").arg("Alpha", "Alpha (2)").toStdString()),
              std::string::npos)
        << told;
    EXPECT_NE(Item("Alpha (2)"), nullptr);
    // Comparing the bytes shows that the restore wrote to a new project file and left the existing
    // one alone.
    EXPECT_EQ(ReadHome("Projects/Alpha.vqp"), alphaBefore);
}

}  // namespace
}  // namespace vidlomar
