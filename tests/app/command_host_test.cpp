/*
 * Runs the command host's plug-in installation against a window that only notes the panel
 * headings, and checks both what the side panel showed and what the user was told. Message boxes
 * run unattended and print to stderr, which is captured around each installation. The archive is a
 * real one, packed in SetUp from a small file under the temporary home folder.
 */
#include "main_window/command_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "archive/backup_archive.h"
#include "dialogs/std_message.h"
#include "fs/file_bytes.h"
#include "strings/ui_text.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;

// Records what the host shows in the side panel; nothing else is asked of it.
class FakeWindow final : public TCommandHostWindow {
  public:
    QWidget* DialogParent() override { return nullptr; }
    void ShowPanel(const QString& heading) override { panels << heading; }
    void RestrictWindow() override {}
    void ShowAtStart() override {}
    void CloseProgram() override {}
    bool SelectProjectByPrefix(const QString&) override { return false; }
    QStringList SelectedProjectFiles() override { return {}; }
    bool OpenProject(const QString&) override { return false; }
    void CloseProject() override {}
    void RestoreArchive(const QString&) override {}
    void CheckOutputPath(const std::string&) override {}
    void ExportMovieUnattended(const std::string&) override {}
    void ExportScormUnattended(const std::string&) override {}
    bool StartNewRecording(const std::string&, const std::string&) override { return false; }
    bool AskToSaveChanges() override { return true; }
    bool ProjectSavedDuringRun() override { return false; }
    bool ProjectHasFile() override { return false; }
    void SaveProject() override {}

    QStringList panels;
};

// The home folder must be set and the archive packed before a test calls the host.
class CommandHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("VIDLOMAR_HOME", folder.File("home").c_str(), 1);
        // Message boxes answer with their first button and print their text.
        TstdMessage::SetUnattended(true);
        fs::create_directories(folder.File("home/plugin"));
        WriteFileAtomically(folder.File("home/plugin/skin.bmp"), "BM");
        WriteBackupArchive(archive, {folder.File("home/plugin/skin.bmp")});
    }
    void TearDown() override {
        TstdMessage::SetUnattended(false);
        ::unsetenv("VIDLOMAR_HOME");
    }

    // Declared before the archive path, which is built from it.
    testing::TempFolder folder;
    const std::string archive = folder.File("skin.sqx");
};

TEST_F(CommandHostTest, PluginInstallShowsItsStepsInTheSidePanel) {
    // The last field names a text, not its wording, so the test holds when the wording changes. A
    // refused system plug-in shows no panel at all, and a failed one ends on the welcome heading
    // in place of "installed".
    const struct {
        TPluginTarget target;
        const char* blockedFolder;  // a file of that name keeps the folder from being made
        QStringList panels;
        const char* told;
    } cases[] = {
        {TPluginTarget::System, nullptr, {}, "PluginSystemRefused"},
        {TPluginTarget::Images,
         nullptr,
         {Text("PluginInstalling"), Text("PluginInstalled")},
         "PluginInstalledMessage"},
        {TPluginTarget::Graphics,
         "graphics",
         {Text("PluginInstalling"), Text("WelcomeHeading").trimmed()},
         "ErrorTitle"},
    };
    for (const auto& c : cases) {
        // The cases share one home folder, so the blocking file is written just before the case
        // that needs it, while no folder of that name stands there.
        if (c.blockedFolder)
            WriteFileAtomically(folder.File(std::string("home/") + c.blockedFolder), "");
        FakeWindow window;
        // Captured anew for each case, so a message from one cannot satisfy the next.
        TMainWindowCommandHost host(window);
        ::testing::internal::CaptureStderr();
        host.InstallPlugin(archive, c.target);
        const std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(window.panels, c.panels) << c.told;
        EXPECT_NE(told.find(Str(c.told)), std::string::npos) << told;
    }
}

}  // namespace
}  // namespace vidlomar
