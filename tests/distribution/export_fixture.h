/*
 * Runs exports on a real engine and frames table and records what would otherwise reach a user.
 * The controller's callbacks append opened addresses and message texts to two lists, and each
 * progress window it asks for writes into one shared log. SetUp has to run before a project is
 * loaded, because it points the home variable at the temporary folder, copies the page templates
 * there and gives the engine its frames table. A test then loads a project, may set a cancel point
 * in the log, runs an export and reads the lists.
 */
#pragma once
// The export controller over a sample project in a home folder of its own,
// with every dialog and message caught, for the exports' tests.

#include <gtest/gtest.h>

#include <QString>
#include <QUrl>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/demo_project.h"
#include "dialogs/std_message.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_files.h"
#include "frames/frames.h"
#include "main_window/export_controller.h"
#include "main_window/movie_build_controller.h"
#include "paths/shipped_resources.h"
#include "preferences/options.h"
#include "support/temp_folder.h"

namespace vidlomar::testing {

class QuietBuildWindow final : public TBuildWindow {
  public:
    QWidget* Widget() override { return &widget; }
    QString ProductName() const override { return "Vidlomar"; }
    void ShowPanel(const QString&, const QString&) override {}
    void HandleException(const std::string& message) override { errors.push_back(message); }
    bool CommandLineRun() const override { return true; }

    QWidget widget;
    std::vector<std::string> errors;
};

// What the exports' progress windows were told, and when they cancel.
struct ProgressLog {
    std::vector<std::string> statuses;
    int steps = 0;
    int windows = 0;
    // Cancels once this status was shown, or after this many steps.
    std::string cancelAtStatus;
    // A negative value turns this off. The count is checked after it is raised, so 1 cancels on
    // the first step.
    int cancelAfterSteps = -1;
};

class RecordingProgress final : public TFMovieProgress {
  public:
    explicit RecordingProgress(ProgressLog& log) : log_(log) { ++log_.windows; }
    void ShowStatus(const std::string& text) override { See(text); }
    void StepWithStatus(const std::string& text) override {
        See(text);
        StepProgress();
    }
    void StepProgress() override {
        ++log_.steps;
        // The count lives in the log and runs on across windows, so once the limit is reached a
        // later window is cancelled at its first step too.
        if (log_.cancelAfterSteps >= 0 && log_.steps >= log_.cancelAfterSteps)
            cancelled = true;
    }

  private:
    void See(const std::string& text) {
        log_.statuses.push_back(text);
        // An empty cancel text means no cancel point; without the first test an empty status would
        // match it.
        if (!log_.cancelAtStatus.empty() && text == log_.cancelAtStatus)
            cancelled = true;
    }
    ProgressLog& log_;
};

class ExportFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // A box the export shows answers itself instead of waiting.
        TstdMessage::SetUnattended(true);
        ::setenv("VIDLOMAR_HOME", folder.File("home").c_str(), 1);
        for (const char* name : {"standard.htm", "pocketpc.htm", "fullscreen.htm"}) {
            std::filesystem::create_directories(folder.File("home"));
            // This overload of copy_file fails when the target exists, so the home folder must not
            // hold these pages yet.
            std::filesystem::copy_file(ShippedFolder() + name, folder.File("home/") + name);
        }
        frames.Open();
        engine.Operations().SetFramesTable(&frames);
    }
    void TearDown() override { ::unsetenv("VIDLOMAR_HOME"); }
    void Load(const std::string& projectFile) {
        ASSERT_TRUE(engine.ProjectFile().LoadProject(projectFile, frames));
    }
    std::string Home(const std::string& name = {}) const { return folder.File("home/") + name; }

    // Members are built in this order and destroyed in reverse: the build controller refers to the
    // five before it, and the export controller's callbacks use the lists and the log, so it stays
    // last.
    TempFolder folder;
    TFrames frames;
    TCaptureEngine engine;
    TFrameFiles files{engine};
    TOptions options;
    QuietBuildWindow window;
    TMovieBuildController builds{window, engine, frames, options, files};
    std::vector<QUrl> opened;
    std::vector<QString> messages;
    ProgressLog progress;
    TExportController exports{
        &window.widget,
        builds,
        engine,
        options,
        {.chooseExport = {},
         .askFileOptions = [](bool) { return true; },
         .savePreferences = {},
         .openUrl = [this](const QUrl& url) { opened.push_back(url); },
         .showMessage = [this](const QString& text) { messages.push_back(text); },
         .showHtmlCode = {},
         .showPanel = {},
         .makeProgress = [this]() -> std::unique_ptr<TFMovieProgress> {
             return std::make_unique<RecordingProgress>(progress);
         }}};
};

}  // namespace vidlomar::testing
