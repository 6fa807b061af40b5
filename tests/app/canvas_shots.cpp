// Screenshots of the frame editor's canvas with the frames of a project, on
// a screen of a given size, fitted and at 100 %, for looking at them:
//   canvas_shots WIDTH HEIGHT HOME FOLDER
// HOME holds Projects/Sample.vqp (make-sample --home HOME). Starts an Xvfb
// of its own; not run by the test suite.
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "canvas/frame_canvas.h"
#include "canvas/rect_box.h"
#include "command_line/command_line.h"
#include "main_window/canvas_controller.h"
#include "main_window/main_window.h"
#include "paths/home_folder.h"
#include "paths/shipped_resources.h"
#include "support/shots_display.h"

using namespace vidlomar;

int main(int argc, char** argv) {
    const testing::ShotsDisplay display(argc, argv, 4, "canvas_shots WIDTH HEIGHT HOME FOLDER");
    if (display.ExitCode() != 0)
        return display.ExitCode();
    const int width = display.WidthPx();
    const int height = display.HeightPx();
    ::setenv("VIDLOMAR_HOME", argv[3], 1);
    QApplication app(argc, argv);
    // The caption styles, as the program installs them at its start.
    InstallShippedResources(VIDLOMAR_SHIPPED_BUILD_DIR "/", HomeFolder());
    app.setLayoutDirection(Qt::RightToLeft);
    const QString folder = argv[4];
    QDir().mkpath(folder);

    TCommandLine line({});
    TMainWindow window(line);
    window.setGeometry(app.primaryScreen()->availableGeometry());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    if (!window.OpenProject(QString(argv[3]) + "/Projects/Sample.vqp"))
        return 1;
    const QString size = QString("%1x%2").arg(width).arg(height);
    for (const int frame : {1, 3, 6, 7}) {
        window.Canvas().OpenFrame(frame);
        TFrameCanvas& canvas = window.Canvas().Canvas();
        if (!canvas.Boxes().empty())
            canvas.FocusBox(canvas.Boxes().back()->Name());
        for (const bool fit : {true, false}) {
            if (fit)
                canvas.ZoomToFit();
            else
                canvas.SetZoom(1.0);
            QTest::qWait(50);
            const QString name = QString("%1/canvas-%2-frame%3-%4.png")
                                     .arg(folder, size)
                                     .arg(frame)
                                     .arg(fit ? "fit" : "100");
            window.grab().save(name);
            std::printf("%s\n", qPrintable(name));
        }
    }
    // The end pointer's pop-up, the pointer shape menu, opened by its key,
    // as the screen shows it over the canvas.
    window.Canvas().OpenFrame(3);
    window.Canvas().Canvas().ZoomToFit();
    QTest::qWait(50);
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return 1;
    QTest::keyClick(&window, Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
    auto* shapes = window.findChild<QMenu*>("cursorPopup");
    if (!shapes || !QTest::qWaitFor([shapes] { return shapes->isVisible(); }))
        return 1;
    QTest::qWait(100);
    const QString popup = QString("%1/canvas-%2-pointer-menu.png").arg(folder, size);
    app.primaryScreen()->grabWindow(0).save(popup);
    std::printf("%s\n", qPrintable(popup));
    shapes->close();
    return 0;
}
