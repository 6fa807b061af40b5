// File › Import on the sample project (eight 800 x 600 frames, made by
// make-sample): another movie appended through the chooser, its objects
// imported, a presentation's pages appended, each undone and redone; and
// what is refused or cancelled leaves the project as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/sample_window.h"
#include "append/movie_append.h"
#include "commands/project_commands.h"
#include "main_window/canvas_controller.h"
#include "main_window/edit_history.h"
#include "main_window/movie_import_controller.h"
#include "main_window/movie_progress_window.h"
#include "options/project_options.h"
#include "projectlist/converter_tools.h"
#include "sample_project_writer.h"
#include "support/pdf_fixture.h"

namespace vidlomar {
namespace {

using testing::AnswerNextMessage;

// Adds further movies to the home folder of the window under test. The tests start an import
// either by its menu action, which opens the chooser, or by AppendOrImport with a path, which goes
// past the chooser and returns whether the import was carried out.
class MovieImportTest : public testing::SampleWindowTest {
  protected:
    TMovieImportController& Import() { return window->MovieImport(); }
    // Another copy of the sample, under `name`, with the same UniqueIDs.
    std::string MakeSample(const std::string& name, bool withObjects = true) {
        // The command goes to the shell without quotes, so `name` has to be a plain word. The
        // output is thrown away and only the exit status counts.
        const std::string command = std::string(VIDLOMAR_MAKE_SAMPLE) + " --home " +
                                    folder.File("home") + " --name " + name +
                                    (withObjects ? "" : " --without-objects") + " > /dev/null 2>&1";
        // A fatal ASSERT can't be used here, because it returns without a value and this function
        // has to return a string.
        EXPECT_EQ(std::system(command.c_str()), 0);
        return folder.File("home/Projects/" + name + ".vqp");
    }
    // Counts the rows that are objects and not frames: a frame's own row has a SubFrameID of at
    // most 1, so rows numbered 1, 2 and 3 add 2 to the count. The walk moves the table's current
    // row and leaves it at the end.
    int ObjectRows() {
        int count = 0;
        TFrames& table = Table();
        for (table.First(); !table.Eof(); table.Next())
            count += table.Field(TFrameField::SubFrameID).AsInteger() > 1;
        return count;
    }
};

TEST_F(MovieImportTest, TheCommandsSitInTheFileMenuWithTheirKeys) {
    EXPECT_EQ(Import().AppendMovieAction()->shortcut(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    EXPECT_EQ(Import().ImportObjectsAction()->shortcut(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    EXPECT_EQ(Import().AppendPresentationAction()->shortcut(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    // A submenu stands in its parent's list of actions as its menuAction.
    EXPECT_TRUE(window->Ui().fileMenu->actions().contains(Import().ImportMenu()->menuAction()));
    EXPECT_TRUE(Import().AppendMovieAction()->isEnabled());
}

TEST_F(MovieImportTest, TheSampleAppendedToItselfThroughTheChooserCanBeUndone) {
    MakeSample("Copy");
    QStringList listed;
    // The trigger below doesn't return before the chooser is closed, so the answer has to be
    // arranged ahead of it. The zero timer puts the reading of the list and the click into the
    // dialog's own event loop.
    QObject::connect(&Import(), &TMovieImportController::ChooserOpening, window.get(),
                     [&listed](TFProjectOptions* dialog) {
                         QTimer::singleShot(0, dialog, [dialog, &listed] {
                             auto* movies = dialog->findChild<QListWidget*>("movieList");
                             ASSERT_NE(movies, nullptr);
                             for (int i = 0; i < movies->count(); ++i)
                                 listed << movies->item(i)->text();
                             // Looked up by name, so the order of the list doesn't matter. If
                             // "Copy" were missing, indexOf would give -1 and no row would be
                             // current.
                             movies->setCurrentRow(listed.indexOf("Copy"));
                             dialog->Button1()->click();
                         });
                     });
    Import().AppendMovieAction()->trigger();

    EXPECT_EQ(listed, QStringList{"Copy"}) << "the open movie is never listed";
    // The sample's 8 frames and the copy's 8 make 16, and the first appended one, frame 9, is
    // selected.
    EXPECT_EQ(Frames().FrameCount(), 16);
    EXPECT_EQ(Engine().Settings().Project().Frames, 16);
    EXPECT_EQ(Frames().SelectedFrameNumber(), 9);
    // Both movies carry the same ids, so the appended frames need new ones. Index 8 is the ninth
    // frame, whose id goes on from the first eight at 9.
    const std::vector<int> ids = FrameIds();
    EXPECT_EQ(ids[8], 9);
    // The canvas opens an appended frame with its objects.
    window->Canvas().OpenFrame(10);
    EXPECT_EQ(window->Canvas().OpenFrameNumber(), 10);
    // Frame 10 is one of those that the undo takes away, so it is closed first.
    window->Canvas().CloseFrame();

    window->History().Undo();
    EXPECT_EQ(Frames().FrameCount(), 8);
    window->History().Redo();
    EXPECT_EQ(Frames().FrameCount(), 16);
    // Redo has to bring back the files of the appended frames as well as their rows; the last
    // frame's file stands for them.
    EXPECT_TRUE(std::filesystem::exists(DataFile(16, ".vqz")));
}

TEST_F(MovieImportTest, AMovieOfAnotherSizeIsRefusedWithTheSizes) {
    sample::TSampleProject small;
    small.name = "Small";
    TBitmap picture(240, 160, 24);
    small.frames.push_back({.picture = picture});
    const std::string file = sample::WriteSampleProject(folder.File("home"), small);
    // Counted beforehand, to show that a refused append leaves no object rows behind.
    const int objects = ObjectRows();
    QString shown;
    QObject::connect(&Import(), &TMovieImportController::MessageShown, window.get(),
                     [&shown](const QString& text) { shown = text; });
    // Arranged before the import, because the message holds up that call until it is answered.
    AnswerNextMessage(window.get(), 0);
    EXPECT_FALSE(
        Import().AppendOrImport(TMovieImportKind::AppendFrames, QString::fromStdString(file)));
    EXPECT_EQ(shown,
              "The screenshots are sized 240 x 160 compared to the current size of 800 x 600. "
              "Therefore the movie cannot be appended");
    EXPECT_EQ(Frames().FrameCount(), 8);
    EXPECT_EQ(ObjectRows(), objects);
    // A refused import must not leave a step in the history that would undo nothing.
    EXPECT_FALSE(window->History().CanUndo());
}

TEST_F(MovieImportTest, TheOpenMovieItselfIsRefused) {
    QString shown;
    QObject::connect(&Import(), &TMovieImportController::MessageShown, window.get(),
                     [&shown](const QString& text) { shown = text; });
    AnswerNextMessage(window.get(), 0);
    // The chooser never offers the open movie, so the path is given directly to reach this
    // refusal.
    EXPECT_FALSE(
        Import().AppendOrImport(TMovieImportKind::AppendFrames,
                                QString::fromStdString(folder.File("home/Projects/Sample.vqp"))));
    EXPECT_TRUE(shown.contains("is the open movie")) << shown.toStdString();
    EXPECT_EQ(Frames().FrameCount(), 8);
}

TEST_F(MovieImportTest, ObjectsOfAMovieWithCaptionsComeOntoTheSameFrames) {
    const std::string captions = MakeSample("Captions");
    // The open sample without its objects, as a movie to put captions on.
    window->Commands().Close();
    MakeSample("Plain", false);
    ASSERT_TRUE(
        window->OpenProject(QString::fromStdString(folder.File("home/Projects/Plain.vqp"))));
    // Plain starts without objects, so those counted after the import must have come from
    // Captions.
    ASSERT_EQ(ObjectRows(), 0);

    EXPECT_TRUE(
        Import().AppendOrImport(TMovieImportKind::ImportObjects, QString::fromStdString(captions)));
    EXPECT_GT(ObjectRows(), 5);
    // Objects join the frames that are already there. Had the frames been appended, there would be
    // 16.
    EXPECT_EQ(Frames().FrameCount(), 8);
    window->History().Undo();
    EXPECT_EQ(ObjectRows(), 0);
}

TEST_F(MovieImportTest, CancelLeavesTheProjectAsItWas) {
    // Many rows, so that the progress window is there to cancel.
    sample::TSampleProject many;
    many.name = "Many";
    // Each frame carries one object, so there is something to import from all 800. The tiny
    // pictures keep them cheap to write.
    for (int i = 0; i < 800; ++i)
        many.frames.push_back(
            {.picture = TBitmap(8, 6, 24), .objects = {{.type = 4, .description = "x"}}});
    const std::string file = sample::WriteSampleProject(folder.File("home"), many);
    const int objects = ObjectRows();
    bool shown = false;
    QObject::connect(&Import(), &TMovieImportController::ProgressShown, window.get(),
                     [&shown](TMovieProgressWindow* progress) {
                         shown = true;
                         // Put off by a zero timer, so that Cancel arrives while the import
                         // handles events and not from inside the signal that announces the
                         // window.
                         QTimer::singleShot(0, progress,
                                            [progress] { progress->CancelButton()->click(); });
                     });
    EXPECT_FALSE(
        Import().AppendOrImport(TMovieImportKind::ImportObjects, QString::fromStdString(file)));
    // An import that failed before any progress was shown would also return false and change
    // nothing, so the checks around this one need it to prove a real cancel.
    EXPECT_TRUE(shown);
    EXPECT_EQ(ObjectRows(), objects);
    EXPECT_FALSE(window->History().CanUndo());
}

TEST_F(MovieImportTest, APdfOfTwoPagesBecomesTwoFramesAtTheEnd) {
    const char* path = std::getenv("PATH");
    // getenv returns null when PATH is not set, and a string can't be made from null, so an empty
    // search path is passed instead. Without the tool the test is skipped, not failed.
    if (FindProgram("pdftoppm", path ? path : "").empty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const std::string pdf = folder.File("two.pdf");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is imported. Pages of 400 x 300 have the same 4 to 3 shape as the sample's 800 x
    // 600 frames.
    std::ofstream(pdf, std::ios::binary)
        << testing::MakePdf({{400, 300, "1 0 0"}, {400, 300, "0 0 1"}});
    EXPECT_TRUE(Import().AppendPresentation(QString::fromStdString(pdf)));
    EXPECT_EQ(Frames().FrameCount(), 10);
    // No project of this name may be left in the Projects folder, where the start page would list
    // it beside the user's own.
    EXPECT_FALSE(std::filesystem::exists(folder.File("home/Projects/vidlomarprgRAD8.vqp")));
    window->History().Undo();
    EXPECT_EQ(Frames().FrameCount(), 8);
}

}  // namespace
}  // namespace vidlomar
