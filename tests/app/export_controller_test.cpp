#include "main_window/export_controller.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include "app/demo_project.h"
#include "build_texts.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_files.h"
#include "frames/frames.h"
#include "fs/file_bytes.h"
#include "main_window/movie_build_controller.h"
#include "paths/shipped_resources.h"
#include "preferences/options.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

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

class ExportControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("VIDLOMAR_HOME", folder.File("home").c_str(), 1);
        projectFile = testing::WriteDemoProject(folder.File("home"));
        std::filesystem::copy_file(ShippedFolder() + "standard.htm",
                                   folder.File("home/standard.htm"));
        frames.Open();
        engine.Operations().SetFramesTable(&frames);
        ASSERT_TRUE(engine.ProjectFile().LoadProject(projectFile, frames));
    }
    void TearDown() override { ::unsetenv("VIDLOMAR_HOME"); }

    TExportFileOptions Choice(const std::string& directory) const {
        return {.FileName = "Tour", .Directory = directory, .HTML = true, .AndView = true};
    }

    testing::TempFolder folder;
    std::string projectFile;
    TFrames frames;
    TCaptureEngine engine;
    TFrameFiles files{engine};
    TOptions options;
    QuietBuildWindow window;
    TMovieBuildController builds{window, engine, frames, options, files};
    std::vector<QUrl> opened;
    std::vector<QString> messages;
    int fileOptionsAsked = 0;
    TExportController exports{
        &window.widget,
        builds,
        engine,
        options,
        {.chooseExport = {},
         .askFileOptions =
             [this] {
                 ++fileOptionsAsked;
                 return true;
             },
         .savePreferences = {},
         .openUrl = [this](const QUrl& url) { opened.push_back(url); },
         .showMessage = [this](const QString& text) { messages.push_back(text); }}};
};

TEST_F(ExportControllerTest, ExportToFilesWritesTheMovieAndItsPageIntoTheFolderAndViewsThePage) {
    const std::string out = folder.File("out");
    const std::string page = exports.ExportToFiles(Choice(out));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(page, out + "/Tour.htm");
    EXPECT_TRUE(std::filesystem::is_regular_file(out + "/Tour.swf"));
    EXPECT_TRUE(std::filesystem::is_regular_file(page));
    EXPECT_TRUE(std::filesystem::is_regular_file(out + "/ruffle/ruffle.js"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString(page)));
    EXPECT_EQ(engine.Settings().Project().LastExport, out + "/Tour.swf");
    EXPECT_EQ(engine.Settings().Project().ExportFileName, "Tour");
    EXPECT_EQ(options.ExportDirectory, out + "/");
}

TEST_F(ExportControllerTest, AMovieWithoutPageIsNotViewed) {
    TExportFileOptions choice = Choice(folder.File("out"));
    choice.HTML = false;
    EXPECT_EQ(exports.ExportToFiles(choice), "");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.File("out/Tour.swf")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("out/Tour.htm")));
    EXPECT_TRUE(opened.empty());
}

TEST_F(ExportControllerTest, AFolderThatIsAFileIsToldAndNothingIsWritten) {
    const std::string blocker = folder.File("taken");
    WriteFileAtomically(blocker, "x");
    EXPECT_EQ(exports.ExportToFiles(Choice(blocker)), "");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].toStdString(), BuildText("BuildCannotSave", blocker + "/"));
    EXPECT_EQ(ReadFileBytes(blocker), "x");
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(engine.Settings().Project().LastExport, "");
}

TEST_F(ExportControllerTest, TheProjectorWithoutItsStubSaysWhichFileIsMissing) {
    options.ExportDirectory = folder.File("out");
    EXPECT_EQ(exports.ExportMovie(TExportKind::Exe), "");
    EXPECT_EQ(fileOptionsAsked, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].toStdString(),
              BuildText("ProjectorStubMissing", folder.File("home/flashPlayer.exe")));
    EXPECT_FALSE(
        std::filesystem::exists(folder.File("out/") + engine.Settings().Project().Name + ".exe"));
    EXPECT_TRUE(opened.empty());
}

TEST_F(ExportControllerTest, KindsOfALaterVersionSayItAndDoNothing) {
    for (TExportKind kind : {TExportKind::Outlook, TExportKind::OutlookExpress,
                             TExportKind::FtpUpload, TExportKind::Captions, TExportKind::Word}) {
        SCOPED_TRACE(TExportChoicePage::EntryName(kind).toStdString());
        messages.clear();
        EXPECT_EQ(exports.ExportMovie(kind), "");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].toStdString(),
                  BuildText("ExportComesLater", TExportChoicePage::EntryName(kind).toStdString()));
    }
    EXPECT_EQ(fileOptionsAsked, 0);
    EXPECT_TRUE(opened.empty());
}

TEST_F(ExportControllerTest, PreviewBuildsTheWorkingMovieAndPageAndOpensThePage) {
    exports.PreviewinBrowser1Click();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.File("home/vidlomar.swf")));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0],
              QUrl::fromLocalFile(QString::fromStdString(folder.File("home/vidlomar.htm"))));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.File("home/vidlomar.htm")));
}

}  // namespace
}  // namespace vidlomar
