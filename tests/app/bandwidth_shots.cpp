// Screenshots of the bandwidth analysis's three pages after a build of the
// sample, on a screen of a given size: bandwidth_shots WIDTH HEIGHT FOLDER.
// Starts an Xvfb of its own; not run by the test suite.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "command_line/command_line.h"
#include "main_window/bandwidth_controller.h"
#include "main_window/main_window.h"
#include "main_window/options_controller.h"
#include "options/project_options.h"
#include "paths/shipped_resources.h"
#include "support/shots_display.h"
#include "support/temp_folder.h"

using namespace vidlomar;

// Returns the display's own code if that is not 0, 1 if the sample, the window or the number of
// shots falls short, and 0 after three shots.
int main(int argc, char** argv) {
    // Comes before the QApplication, which needs a running X server to connect to.
    const testing::ShotsDisplay display(argc, argv, 3, "bandwidth_shots WIDTH HEIGHT FOLDER");
    if (display.ExitCode() != 0)
        return display.ExitCode();
    testing::TempFolder home;
    ::setenv("VIDLOMAR_HOME", home.File("home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", home.File("config").c_str(), 1);
    // The tool's output is discarded so that it does not mix with the picture paths printed below.
    const std::string make =
        std::string(VIDLOMAR_MAKE_SAMPLE) + " --home " + home.File("home") + " > /dev/null 2>&1";
    if (std::system(make.c_str()) != 0)
        return 1;
    InstallShippedResources(VIDLOMAR_SHIPPED_BUILD_DIR "/", home.File("home") + "/");
    QApplication app(argc, argv);
    app.setLayoutDirection(Qt::RightToLeft);
    const QString folder = argv[3];
    const QString size = QString("%1x%2").arg(display.WidthPx()).arg(display.HeightPx());
    QDir().mkpath(folder);

    TCommandLine line({});
    TMainWindow window(line);
    window.resize(display.WidthPx(), display.HeightPx());
    window.showMaximized();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.OpenProject(QString::fromStdString(home.File("home/Projects/Sample.vqp")));
    int shots = 0;
    QObject::connect(
        &window.OptionsPages(), &TOptionsController::DialogOpening, &window,
        [&](TFProjectOptions* dialog) {
            // The zero timer runs the walk from the event loop, once this handler has returned and
            // the dialog has gone on opening.
            QTimer::singleShot(0, dialog, [&, dialog] {
                for (const char* name : {"18-table", "19-graph", "20-summary"}) {
                    // Gives the page time to paint before the grab.
                    QTest::qWait(300);
                    // Window 0 is the whole screen, so the picture is not limited to the dialog.
                    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
                    const QString file = QString("%1/%2-%3.png").arg(folder, size, name);
                    screen.save(file);
                    std::printf("%s\n", file.toStdString().c_str());
                    ++shots;
                    // Clicked only after the grab, so that the names stay paired with the pages.
                    dialog->Button1()->click();
                }
                dialog->reject();
            });
        });
    window.Bandwidth().BandwidthAnalysisItem()->trigger();
    // Read right after the trigger: this relies on the trigger not returning until the dialog is
    // closed.
    return shots == 3 ? 0 : 1;
}
