// Screenshots of the main window with its toolbars docked on either side,
// with and without button captions, the View menu's toolbar items, and the
// progress window of the thumbnail rebuild, on the sample project:
// toolbar_shots WIDTH HEIGHT FOLDER. Starts an Xvfb of its own; not run by
// the test suite.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "command_line/command_line.h"
#include "engine/capture_engine.h"
#include "main_window/frame_list_controller.h"
#include "main_window/main_window.h"
#include "main_window/movie_progress_window.h"
#include "main_window/toolbar_layout_controller.h"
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

}  // namespace

int main(int argc, char** argv) {
    const testing::ShotsDisplay display(argc, argv, 3, "toolbar_shots WIDTH HEIGHT FOLDER");
    if (display.ExitCode() != 0)
        return display.ExitCode();
    testing::TempFolder home;
    ::setenv("VIDLOMAR_HOME", home.File("home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", home.File("config").c_str(), 1);
    const std::string make =
        std::string(VIDLOMAR_MAKE_SAMPLE) + " --home " + home.File("home") + " > /dev/null 2>&1";
    if (std::system(make.c_str()) != 0)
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
    const QString project = QString::fromStdString(home.File("home/Projects/Sample.vqp"));
    // Opened as if closed unsaved: the rebuild's progress window is shot.
    window.Engine()->UserFlags().MarkClosedUnsaved(project.toStdString());
    bool shot = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&shot] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!shot && qobject_cast<TMovieProgressWindow*>(top) && top->isVisible()) {
                shot = true;
                Shoot("01-thumbnail-rebuild");
            }
        }
    });
    watch.start();
    window.OpenProject(project);
    watch.stop();

    TToolbarLayoutController& toolbars = window.Toolbars();
    window.FrameList().SelectFrame(3);
    window.FrameList().FramesDblClick();
    toolbars.DockMainToolbar(3);
    toolbars.DockAdvancedToolbar(4);
    Shoot("02-editor-main-left-advanced-right");
    toolbars.DockMainToolbar(4);
    toolbars.DockAdvancedToolbar(3);
    Shoot("03-editor-main-right-advanced-left");
    toolbars.ShowCaptions(false);
    toolbars.DockMainToolbar(1);
    Shoot("04-editor-main-top-no-captions");
    toolbars.ShowCaptions(true);
    Shoot("05-editor-main-top-captions");
    QMenu* view = window.findChild<QMenu*>("viewMenu");
    view->popup(window.mapToGlobal(QPoint(window.width() / 2, 30)));
    QTest::qWait(200);
    toolbars.MainSideMenu()->popup(view->geometry().topLeft() + QPoint(-200, 60));
    Shoot("06-view-menu-editor");
    toolbars.MainSideMenu()->close();
    view->close();
    window.ShowProjectPage();
    toolbars.DockMainToolbar(3);
    toolbars.DockAdvancedToolbar(4);
    Shoot("07-start-page-main-left-advanced-right");
    toolbars.ShowTaskPane(false);
    Shoot("08-start-page-without-task-pane");
    return 0;
}
