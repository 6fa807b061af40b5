/*
 * Tests that an unattended movie export reports through the window it runs in and leaves the open
 * project's own files alone. The fixture writes a demo project, opens the frames table, hands it
 * to the engine and then loads the project, before any test starts an export. The tests get no
 * result from ExportUnattended itself, so they read the outcome from the fake window's errors and
 * panel, from the project settings and from the files on disk.
 */
#include "main_window/movie_build_controller.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include "app/demo_project.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_file_names.h"
#include "framefiles/frame_files.h"
#include "frames/frames.h"
#include "fs/file_bytes.h"
#include "paths/shipped_resources.h"
#include "preferences/options.h"
#include "strings/string_table.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

// The window a build runs in, without the main window.
class FakeBuildWindow final : public TBuildWindow {
  public:
    QWidget* Widget() override { return &widget; }
    QString ProductName() const override { return "Vidlomar"; }
    void ShowPanel(const QString& heading, const QString& text) override {
        panelHeading = heading;
        panelText = text;
    }
    // Collects the messages instead of showing them, so the number of errors tells a refused or
    // failed export from one that went through.
    void HandleException(const std::string& message) override { errors.push_back(message); }
    bool CommandLineRun() const override { return true; }

    QWidget widget;
    QString panelHeading, panelText;
    std::vector<std::string> errors;
};

class MovieBuildControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("VIDLOMAR_HOME", folder.File("home").c_str(), 1);
        // This also has to bring the home folder into being, since nothing else in SetUp does so
        // before the template is copied there.
        projectFile = testing::WriteDemoProject(folder.File("home"));
        // The page template the export fills; the player comes from the shipped folder.
        std::filesystem::copy_file(ShippedFolder() + "standard.htm",
                                   folder.File("home/standard.htm"));
        // The table is opened and made known to the engine before the project is loaded with it;
        // keep this order.
        frames.Open();
        engine.Operations().SetFramesTable(&frames);
        ASSERT_TRUE(engine.ProjectFile().LoadProject(projectFile, frames));
    }
    void TearDown() override { ::unsetenv("VIDLOMAR_HOME"); }

    testing::TempFolder folder;
    std::string projectFile;
    // Members are constructed from top to bottom and destroyed in reverse. `frames` thus outlives
    // the engine that is given its address, and `builds`, made from five of the others, comes last
    // and goes first.
    TFrames frames;
    TCaptureEngine engine;
    TFrameFiles files{engine};
    TOptions options;
    FakeBuildWindow window;
    TMovieBuildController builds{window, engine, frames, options, files};
};

TEST_F(MovieBuildControllerTest, UnattendedExportBecomesTheProjectsLastExportAndShowsItsInfo) {
    // Two dots on purpose: the movie keeps its full name, while the page and ExportFileName take
    // the part before the first dot, "Demo".
    const std::string movie = folder.File("out/Demo.final.swf");
    std::filesystem::create_directories(folder.File("out"));
    builds.ExportUnattended(movie);
    EXPECT_TRUE(window.errors.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(movie));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.File("out/Demo.htm")));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.File("out/ruffle/ruffle.js")));
    EXPECT_EQ(engine.Settings().Project().LastExport, movie);
    EXPECT_EQ(engine.Settings().Project().ExportFileName, "Demo");
    EXPECT_EQ(window.panelHeading, QString::fromStdString(Str("MovieInfoHeading")));
    EXPECT_FALSE(window.panelText.isEmpty());
    EXPECT_TRUE(window.widget.isEnabled());
}

TEST_F(MovieBuildControllerTest, AnUnreadablePictureEndsTheExportThroughTheWindowsErrorPolicy) {
    const std::string picture =
        FrameFileName(engine.Folders().ProjectFolder(), 1, kFramePictureExt);
    // Cut to 10 bytes, the picture is still there but can't be read, so the build meets a damaged
    // file and not a missing one.
    std::filesystem::resize_file(picture, 10);
    const std::string lastExport = engine.Settings().Project().LastExport;
    builds.ExportUnattended(folder.File("broken.swf"));
    ASSERT_EQ(window.errors.size(), 1u);
    EXPECT_EQ(engine.Settings().Project().LastExport, lastExport);
    EXPECT_TRUE(window.widget.isEnabled());
}

// A build never writes over the open project's own files, whatever the
// spelling of the path; it says so through the window's error policy.
TEST_F(MovieBuildControllerTest, ABuildOverTheProjectsOwnFilesIsRefused) {
    const std::string before = ReadFileBytes(projectFile);
    const std::string picture =
        FrameFileName(engine.Folders().ProjectFolder(), 1, kFramePictureExt);
    const std::string pictureBytes = ReadFileBytes(picture);
    // The first path reaches the project file through "..", the second is a frame's picture, and
    // the third doesn't exist yet. The third shows that the whole project folder is closed to
    // output, not just the files already in it.
    for (const std::string& output : {folder.File("home/swf/../Projects/Demo.vqp"), picture,
                                      engine.Folders().ProjectFolder() + "Demo.swf"}) {
        window.errors.clear();
        builds.ExportUnattended(output);
        ASSERT_EQ(window.errors.size(), 1u) << output;
        EXPECT_NE(window.errors[0].find(Str("OutputInProject")), std::string::npos);
    }
    EXPECT_EQ(ReadFileBytes(projectFile), before);
    EXPECT_EQ(ReadFileBytes(picture), pictureBytes);
    EXPECT_FALSE(std::filesystem::exists(engine.Folders().ProjectFolder() + "Demo.swf"));
}

}  // namespace
}  // namespace vidlomar
