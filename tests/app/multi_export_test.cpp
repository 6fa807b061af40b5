/*
 * Exports several projects in one go through a real main window and checks the movies, pages,
 * index, clipboard and messages that come out. The fixture points the environment at a temporary
 * home with three demo projects before a window is made; a test may add or damage projects there
 * and then opens the window. RunMultiExport drives the run and hands back the pages shown and the
 * index text and title, which are compared with the files in the output folder. The tests cover a
 * project that fails, a cancel during a build, and a start without a selection.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "app/demo_project.h"
#include "app/multi_export_driver.h"
#include "build_texts.h"
#include "dialogs/std_message.h"
#include "fs/file_bytes.h"
#include "main_window/movie_progress_window.h"
#include "main_window/multi_export_controller.h"
#include "page_export.h"
#include "paths/shipped_resources.h"
#include "strings/string_table.h"
#include "strings/ui_text.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;

class MultiExportTest : public ::testing::Test {
  protected:
    // The window is not made here, so a test can still put projects into the home folder before it
    // calls Open.
    void SetUp() override {
        ::setenv("VIDLOMAR_HOME", folder.File("home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
        // Messages then go to standard error, where the tests capture them, and no dialog waits
        // for an answer.
        TstdMessage::SetUnattended(true);
        fs::create_directories(folder.File("home"));
        for (const char* name : {"standard.htm", "scoring.js"})
            fs::copy_file(ShippedFolder() + name, folder.File("home/") + name);
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            testing::WriteDemoProject(folder.File("home"), name);
    }
    void TearDown() override {
        // The window goes while the variables still point into the temporary folder and messages
        // are still unattended, so its closing cannot touch the real settings or wait on a dialog.
        window.reset();
        TstdMessage::SetUnattended(false);
        ::unsetenv("VIDLOMAR_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
    }
    void Open() {
        window = std::make_unique<TMainWindow>(line);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Without a name this is the folder itself, ending in a slash. Its quotes, angle brackets,
    // ampersand, spaces and Arabic letters test paths, titles and messages together. SetUp does
    // not create it, which lets a test check that nothing was exported.
    std::string Out(const std::string& name = {}) const {
        return folder.File("Out \"q\" <a> & أفلام/") + name;
    }

    testing::TempFolder folder;
    TCommandLine line{{}};
    std::unique_ptr<TMainWindow> window;
};

TEST_F(MultiExportTest, EachProjectGetsItsMovieAndPageAndTheIndexLinksThem) {
    // A project with a damaged picture cannot be built: it is told, and the
    // others export.
    const std::string broken = testing::WriteDemoProject(folder.File("home"), "Broken");
    const std::string keys = ReadFileBytes(broken);
    // The key with its equals sign is 7 characters long, so this is where the value begins; it
    // runs up to the carriage return.
    const size_t at = keys.find("Folder=") + 7;
    // The picture stays in place but is cut to 10 bytes, so the build fails on its content and not
    // on a missing file.
    fs::resize_file(
        folder.File("home/") + keys.substr(at, keys.find('\r', at) - at) + "/frame1.vqz", 10);
    testing::WriteDemoProject(folder.File("home"), "فيلم & جديد");
    Open();
    ::testing::internal::CaptureStderr();
    const testing::TMultiExportRun run = testing::RunMultiExport(
        *window, {"Alpha", "Broken", "فيلم & جديد"}, QString::fromStdString(Out()));
    const std::string told = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(run.pages, (QList<int>{kFileOptionsPage, kTextPage}));
    for (const std::string name : {"Alpha", "فيلم & جديد"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::is_regular_file(Out(name + ".swf")));
        EXPECT_TRUE(fs::is_regular_file(Out(name + ".htm")));
    }
    EXPECT_FALSE(fs::exists(Out("Broken.htm")));
    EXPECT_TRUE(fs::is_regular_file(Out("ruffle/ruffle.js")));
    const std::string index = ReadFileBytes(Out("movieindex.htm"));
    EXPECT_EQ(run.indexText.toStdString(), index);
    // The title counts the projects that were exported, two of the three selected.
    EXPECT_EQ(run.indexTitle.toStdString(), BuildText("MultiExportDone", 2, Out()));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), index);
    EXPECT_NE(index.find("<a href=\"Alpha.htm\">Alpha</a>"), std::string::npos);
    // This name has spaces, an ampersand and Arabic letters, so the index must hold the escaped
    // form.
    EXPECT_NE(index.find(UrlSegmentEscape("فيلم & جديد.htm")), std::string::npos);
    EXPECT_NE(told.find(Str("MultiExportFailures").substr(0, 20)), std::string::npos) << told;
    EXPECT_NE(told.find("Broken: "), std::string::npos) << told;
    // Each project was closed again; the start page shows.
    EXPECT_EQ(window->Ui().pages->currentWidget(), window->Ui().projectPage);
}

TEST_F(MultiExportTest, CancelInTheProgressWindowStopsTheRunAndKeepsWhatWasExported) {
    Open();
    bool cancelClicked = false;
    const auto onProgress = [&](TMovieProgressWindow* progress) {
        QObject::connect(progress, &TMovieProgressWindow::Stepped, progress, [&, progress] {
            const QString heading = progress->findChild<QLabel*>("progressHeading")->text();
            // Inside the second project's build, while the main window is
            // disabled: the progress window still takes the click.
            if (cancelClicked || window->isEnabled() ||
                heading != Text("MultiExportItem").arg(2).arg(3).arg("Beta"))
                return;
            EXPECT_TRUE(progress->isVisible());
            EXPECT_TRUE(progress->CancelButton()->isEnabled());
            // Set before the click, since handling the click may step the progress again and come
            // back into this handler.
            cancelClicked = true;
            QTest::mouseClick(progress->CancelButton(), Qt::LeftButton);
        });
    };
    const testing::TMultiExportRun run = testing::RunMultiExport(
        *window, {"Alpha", "Beta", "Gamma"}, QString::fromStdString(Out()), onProgress);
    EXPECT_TRUE(cancelClicked);
    EXPECT_TRUE(fs::is_regular_file(Out("Alpha.htm")));
    EXPECT_FALSE(fs::exists(Out("Beta.htm")));
    EXPECT_FALSE(fs::exists(Out("Gamma.swf")));
    // Alpha was finished before the cancel, Beta was under way and Gamma had not begun, so the
    // count is 1.
    EXPECT_EQ(run.indexTitle.toStdString(), BuildText("MultiExportDone", 1, Out()));
    EXPECT_EQ(ReadFileBytes(Out("movieindex.htm")), run.indexText.toStdString());
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(MultiExportTest, TheMenuCommandWithoutASelectionSaysSoAndCancelOfTheFolderDoesNothing) {
    Open();
    EXPECT_EQ(window->Ui().multiExportItem->shortcut(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    window->Ui().projects->clearSelection();
    ::testing::internal::CaptureStderr();
    window->Ui().multiExportItem->trigger();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(Str("MultiExportNoSelection")),
              std::string::npos);

    for (QListWidgetItem* item : window->Ui().projects->findItems("Alpha", Qt::MatchExactly))
        item->setSelected(true);
    QList<int> pages;
    // Connected before the trigger, because the dialog opens and closes inside it. The zero timer
    // leaves the click to the dialog's own event loop.
    QObject::connect(&window->OptionsPages(), &TOptionsController::DialogOpening,
                     [&pages](TFProjectOptions* dialog) {
                         pages << dialog->CurrentPage();
                         QTimer::singleShot(0, dialog, [dialog] { dialog->Button2()->click(); });
                     });
    window->Ui().multiExportItem->trigger();
    // One entry shows that the text page is not asked for once the first page is cancelled.
    EXPECT_EQ(pages, QList<int>{kFileOptionsPage});
    EXPECT_FALSE(fs::exists(Out()));
    EXPECT_EQ(window->Ui().pages->currentWidget(), window->Ui().projectPage);
}

}  // namespace
}  // namespace vidlomar
