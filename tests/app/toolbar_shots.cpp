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
#include "support/shots_sample.h"

using namespace vidlomar;

int main(int argc, char** argv) {
    const testing::ShotsDisplay display(argc, argv, 3, "toolbar_shots WIDTH HEIGHT FOLDER");
    if (display.ExitCode() != 0)
        return display.ExitCode();
    const testing::ShotsHome home(VIDLOMAR_MAKE_SAMPLE);
    if (!home.AddSample())
        return 1;
    QApplication app(argc, argv);
    app.setLayoutDirection(Qt::RightToLeft);
    const testing::ShotsFolder shots(display, argv[3]);

    TCommandLine line({});
    TMainWindow window(line);
    window.resize(display.WidthPx(), display.HeightPx());
    window.showMaximized();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    const QString project = home.ProjectFile();
    // Opened as if closed unsaved: the rebuild's progress window is shot.
    window.Engine()->UserFlags().MarkClosedUnsaved(project.toStdString());
    bool shot = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&shot, &shots] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!shot && qobject_cast<TMovieProgressWindow*>(top) && top->isVisible()) {
                shot = true;
                shots.Shoot("01-thumbnail-rebuild");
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
    shots.Shoot("02-editor-main-left-advanced-right");
    toolbars.DockMainToolbar(4);
    toolbars.DockAdvancedToolbar(3);
    shots.Shoot("03-editor-main-right-advanced-left");
    toolbars.ShowCaptions(false);
    toolbars.DockMainToolbar(1);
    shots.Shoot("04-editor-main-top-no-captions");
    toolbars.ShowCaptions(true);
    shots.Shoot("05-editor-main-top-captions");
    QMenu* view = window.findChild<QMenu*>("viewMenu");
    view->popup(window.mapToGlobal(QPoint(window.width() / 2, 30)));
    QTest::qWait(200);
    toolbars.MainSideMenu()->popup(view->geometry().topLeft() + QPoint(-200, 60));
    shots.Shoot("06-view-menu-editor");
    toolbars.MainSideMenu()->close();
    view->close();
    window.ShowProjectPage();
    toolbars.DockMainToolbar(3);
    toolbars.DockAdvancedToolbar(4);
    shots.Shoot("07-start-page-main-left-advanced-right");
    toolbars.ShowTaskPane(false);
    shots.Shoot("08-start-page-without-task-pane");
    return 0;
}
