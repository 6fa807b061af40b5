// Screenshots of the embedded preview with its player bar, on the sample
// project and a screen of a given size: preview_shots WIDTH HEIGHT FOLDER.
// Starts an Xvfb of its own; not run by the test suite.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "command_line/command_line.h"
#include "main_window/main_window.h"
#include "main_window/preview_controller.h"
#include "paths/shipped_resources.h"
#include "preview/web_engine_setup.h"
#include "support/shots_sample.h"

using namespace vidlomar;

int main(int argc, char** argv) {
    const testing::ShotsDisplay display(argc, argv, 3, "preview_shots WIDTH HEIGHT FOLDER");
    if (display.ExitCode() != 0)
        return display.ExitCode();
    const testing::ShotsHome home(VIDLOMAR_MAKE_SAMPLE);
    if (!home.AddSample())
        return 1;
    InstallShippedResources(VIDLOMAR_SHIPPED_BUILD_DIR "/", home.Home() + "/");
    PrepareWebEngine();
    QApplication app(argc, argv);
    app.setLayoutDirection(Qt::RightToLeft);
    const testing::ShotsFolder shots(display, argv[3]);

    TCommandLine line({});
    TMainWindow window(line);
    window.resize(display.WidthPx(), display.HeightPx());
    window.showMaximized();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.OpenProject(home.ProjectFile());
    TPreviewController& preview = window.Preview();
    preview.SetMessageSink(
        [](const QString& text) { std::fprintf(stderr, "%s\n", text.toStdString().c_str()); });
    preview.PreviewMovieItem()->trigger();
    if (!QTest::qWaitFor([&] { return preview.ShownFrame() >= 3; }, 60000))
        return 1;
    preview.pauseButtonClick();
    QTest::qWait(1000);  // the last frame drawn
    shots.Shoot("01-preview-paused");
    preview.playButtonClick();
    if (!QTest::qWaitFor([&] { return preview.ShownFrame() >= 5; }, 60000))
        return 1;
    shots.Shoot("02-preview-playing");
    return 0;
}
