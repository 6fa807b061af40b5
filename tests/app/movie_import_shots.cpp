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
#include "support/shots_display.h"
#include "support/temp_folder.h"

using namespace vidlomar;

namespace {

QString folder;
QString size;

void Shoot(const QString& name) {
    QTest::qWait(300);
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    const QString file = QString("%1/%2-%3.png").arg(folder, size, name);
    screen.save(file);
    std::printf("%s\n", file.toStdString().c_str());
}

// Shoots the next message box as `name` and closes it.
void ShootNextMessage(const QString& name) {
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name] {
        auto* box = qobject_cast<TstdMessage*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        Shoot(name);
        if (auto* ok = box->findChild<QPushButton*>("button0"))
            ok->click();
        poll->deleteLater();
    });
    poll->start();
}

bool MakeSample(const std::string& home, const std::string& name) {
    const std::string make = std::string(VIDLOMAR_MAKE_SAMPLE) + " --home " + home + " --name " +
                             name + " > /dev/null 2>&1";
    return std::system(make.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const testing::ShotsDisplay display(argc, argv, 3, "movie_import_shots WIDTH HEIGHT FOLDER");
    if (display.ExitCode() != 0)
        return display.ExitCode();
    testing::TempFolder temp;
    const std::string home = temp.File("home");
    ::setenv("VIDLOMAR_HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", temp.File("config").c_str(), 1);
    if (!MakeSample(home, "Sample"))
        return 1;
    QApplication app(argc, argv);
    app.setLayoutDirection(Qt::RightToLeft);
    folder = argv[3];
    size = QString("%1x%2").arg(display.WidthPx()).arg(display.HeightPx());
    QDir().mkpath(folder);

    TCommandLine line({});
    TMainWindow window(line);
    window.resize(display.WidthPx(), display.HeightPx());
    window.showMaximized();
    QTest::qWaitForWindowExposed(&window);
    window.OpenProject(QString::fromStdString(home + "/Projects/Sample.vqp"));
    TMovieImportController& import = window.MovieImport();

    // Alone in the list: nothing to choose from.
    ShootNextMessage("01-no-other-movie");
    import.AppendMovieAction()->trigger();

    if (!MakeSample(home, "Copy") || !MakeSample(home, "Captions"))
        return 1;
    QMenu* file = window.Ui().fileMenu;
    file->popup(window.mapToGlobal(QPoint(window.width() - 60, 25)));
    QTest::qWait(200);
    import.ImportMenu()->popup(file->geometry().topLeft() +
                               QPoint(-import.ImportMenu()->sizeHint().width(),
                                      file->actionGeometry(import.ImportMenu()->menuAction()).y()));
    Shoot("02-file-import-menu");
    import.ImportMenu()->close();
    file->close();

    int chooser = 0;
    QObject::connect(
        &import, &TMovieImportController::ChooserOpening, [&chooser](TFProjectOptions* dialog) {
            QTimer::singleShot(0, dialog, [dialog, &chooser] {
                Shoot(chooser == 0 ? "03-chooser-append" : "04-chooser-import-objects");
                ++chooser;
                dialog->reject();
            });
        });
    import.AppendMovieAction()->trigger();
    import.ImportObjectsAction()->trigger();

    // The progress of many rows, shot and cancelled.
    sample::TSampleProject many;
    many.name = "Many";
    for (int i = 0; i < 4000; ++i)
        many.frames.push_back(
            {.picture = TBitmap(8, 6, 24), .objects = {{.type = 4, .description = "x"}}});
    const std::string manyFile = sample::WriteSampleProject(home, many);
    QObject::connect(&import, &TMovieImportController::ProgressShown,
                     [](TMovieProgressWindow* progress) {
                         QTimer::singleShot(150, progress, [progress] {
                             Shoot("05-progress");
                             progress->CancelButton()->click();
                         });
                     });
    import.AppendOrImport(TMovieImportKind::ImportObjects, QString::fromStdString(manyFile));

    sample::TSampleProject small;
    small.name = "Small";
    small.frames.push_back({.picture = TBitmap(240, 160, 24)});
    const std::string smallFile = sample::WriteSampleProject(home, small);
    ShootNextMessage("06-size-differs");
    import.AppendOrImport(TMovieImportKind::AppendFrames, QString::fromStdString(smallFile));

    ShootNextMessage("07-open-movie-itself");
    import.AppendOrImport(TMovieImportKind::AppendFrames,
                          QString::fromStdString(home + "/Projects/Sample.vqp"));

    std::filesystem::remove(home + "/Projects/Copy.dta");
    { std::ofstream(home + "/Projects/Copy.dta", std::ios::binary) << "\"FrameNumber\",\r\n\"x\""; }
    ShootNextMessage("08-damaged-movie");
    import.AppendOrImport(TMovieImportKind::AppendFrames,
                          QString::fromStdString(home + "/Projects/Copy.vqp"));
    return 0;
}
