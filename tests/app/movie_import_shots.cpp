// Screenshots of File › Import on the sample project: the Import submenu,
// the chooser for appending and for importing objects, the progress window
// with Cancel, and the messages for a movie of another size, the open movie
// itself, a damaged movie and no other movie: movie_import_shots WIDTH
// HEIGHT FOLDER. Starts an Xvfb of its own; not run by the test suite.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "append/movie_append.h"
#include "command_line/command_line.h"
#include "dialogs/std_message.h"
#include "main_window/main_window.h"
#include "main_window/movie_import_controller.h"
#include "main_window/movie_progress_window.h"
#include "options/project_options.h"
#include "sample_project_writer.h"
#include "support/shots_sample.h"

using namespace vidlomar;

namespace {

// Shoots the next message box as `name` and closes it.
void ShootNextMessage(const testing::ShotsFolder& shots, const QString& name) {
    // The message holds up the call that opens it, so this has to be started before that call. It
    // looks every 20 ms, passing over modal widgets of other types, until a TstdMessage is up.
    // `shots` is held by reference and must outlive the timer.
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [&shots, poll, name] {
        auto* box = qobject_cast<TstdMessage*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped first, so that events handled during the shot or the click can't bring a second
        // tick for the same box.
        poll->stop();
        shots.Shoot(name);
        if (auto* ok = box->findChild<QPushButton*>("button0"))
            ok->click();
        // The timer is the sender of the signal being handled, so it is deleted later and not in
        // the middle of its own call.
        poll->deleteLater();
    });
    poll->start();
}

}  // namespace

int main(int argc, char** argv) {
    // Qt connects to the display when QApplication is constructed, so the display has to be there
    // before it. Being declared first, it is also destroyed last.
    const testing::ShotsDisplay display(argc, argv, 3, "movie_import_shots WIDTH HEIGHT FOLDER");
    if (display.ExitCode() != 0)
        return display.ExitCode();
    const testing::ShotsHome shotsHome(VIDLOMAR_MAKE_SAMPLE);
    const std::string home = shotsHome.Home();
    // Only the sample itself for now. The copies are added after the first shot, which needs a
    // list without any other movie.
    if (!shotsHome.AddSample())
        return 1;
    QApplication app(argc, argv);
    // Set before the window is constructed, so that its widgets are laid out from right to left
    // from the start.
    app.setLayoutDirection(Qt::RightToLeft);
    const testing::ShotsFolder shots(display, argv[3]);

    TCommandLine line({});
    TMainWindow window(line);
    window.resize(display.WidthPx(), display.HeightPx());
    window.showMaximized();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.OpenProject(QString::fromStdString(home + "/Projects/Sample.vqp"));
    TMovieImportController& import = window.MovieImport();

    // Alone in the list: nothing to choose from.
    ShootNextMessage(shots, "01-no-other-movie");
    import.AppendMovieAction()->trigger();

    if (!shotsHome.AddSample("Copy") || !shotsHome.AddSample("Captions"))
        return 1;
    QMenu* file = window.Ui().fileMenu;
    file->popup(window.mapToGlobal(QPoint(window.width() - 60, 25)));
    // popup returns at once, unlike exec, so the menu gets 200 ms to appear before its geometry is
    // used. The submenu is then placed by hand to the left of the File menu, level with its own
    // entry.
    QTest::qWait(200);
    import.ImportMenu()->popup(file->geometry().topLeft() +
                               QPoint(-import.ImportMenu()->sizeHint().width(),
                                      file->actionGeometry(import.ImportMenu()->menuAction()).y()));
    shots.Shoot("02-file-import-menu");
    import.ImportMenu()->close();
    file->close();

    // One handler serves both choosers and names the shot by this count, so the append action has
    // to be triggered before the import of objects.
    int chooser = 0;
    QObject::connect(
        &import, &TMovieImportController::ChooserOpening,
        [&shots, &chooser](TFProjectOptions* dialog) {
            // The signal comes while the dialog is still opening, so the shot waits for the
            // dialog's own event loop. Rejecting it ends the chooser without importing anything.
            QTimer::singleShot(0, dialog, [&shots, dialog, &chooser] {
                shots.Shoot(chooser == 0 ? "03-chooser-append" : "04-chooser-import-objects");
                ++chooser;
                dialog->reject();
            });
        });
    import.AppendMovieAction()->trigger();
    import.ImportObjectsAction()->trigger();

    // The progress of many rows, shot and cancelled.
    sample::TSampleProject many;
    many.name = "Many";
    // So many rows keep the import going long enough for the progress window to appear and still
    // be there when it is shot. Pictures of 8 x 6 keep the files small.
    for (int i = 0; i < 4000; ++i)
        many.frames.push_back(
            {.picture = TBitmap(8, 6, 24), .objects = {{.type = 4, .description = "x"}}});
    const std::string manyFile = sample::WriteSampleProject(home, many);
    QObject::connect(&import, &TMovieImportController::ProgressShown,
                     [&shots](TMovieProgressWindow* progress) {
                         // The delay gives the window time to paint and the import time to
                         // advance. With the window as its context, the timer is dropped if the
                         // window goes first.
                         QTimer::singleShot(150, progress, [&shots, progress] {
                             shots.Shoot("05-progress");
                             progress->CancelButton()->click();
                         });
                     });
    import.AppendOrImport(TMovieImportKind::ImportObjects, QString::fromStdString(manyFile));

    sample::TSampleProject small;
    small.name = "Small";
    small.frames.push_back({.picture = TBitmap(240, 160, 24)});
    const std::string smallFile = sample::WriteSampleProject(home, small);
    ShootNextMessage(shots, "06-size-differs");
    import.AppendOrImport(TMovieImportKind::AppendFrames, QString::fromStdString(smallFile));

    // The chooser leaves the open movie out, so its path is passed directly to bring up this
    // message.
    ShootNextMessage(shots, "07-open-movie-itself");
    import.AppendOrImport(TMovieImportKind::AppendFrames,
                          QString::fromStdString(home + "/Projects/Sample.vqp"));

    // Only the data file beside Copy.vqp is replaced, by one column heading and a row whose value
    // is "x". The movie is still found, but its rows can't be read. The braces around the stream
    // close the file before the import opens it.
    std::filesystem::remove(home + "/Projects/Copy.dta");
    { std::ofstream(home + "/Projects/Copy.dta", std::ios::binary) << "\"FrameNumber\",\r\n\"x\""; }
    ShootNextMessage(shots, "08-damaged-movie");
    import.AppendOrImport(TMovieImportKind::AppendFrames,
                          QString::fromStdString(home + "/Projects/Copy.vqp"));
    return 0;
}
