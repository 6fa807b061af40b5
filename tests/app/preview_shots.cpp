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
#include "support/shots_display.h"
#include "support/temp_folder.h"

using namespace vidlomar;

namespace {

QString folder;
QString size;

void Shoot(const QString& name) {
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    const QString file = QString("%1/%2-%3.png").arg(folder, size, name);
    screen.save(file);
    std::printf("%s\n", file.toStdString().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const testing::ShotsDisplay display(argc, argv, 3, "preview_shots WIDTH HEIGHT FOLDER");
    if (display.ExitCode() != 0)
        return display.ExitCode();
    testing::TempFolder home;
    ::setenv("VIDLOMAR_HOME", home.File("home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", home.File("config").c_str(), 1);
    const std::string make =
        std::string(VIDLOMAR_MAKE_SAMPLE) + " --home " + home.File("home") + " > /dev/null 2>&1";
    if (std::system(make.c_str()) != 0)
        return 1;
    InstallShippedResources(VIDLOMAR_SHIPPED_BUILD_DIR "/", home.File("home") + "/");
    PrepareWebEngine();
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
    window.OpenProject(QString::fromStdString(home.File("home/Projects/Sample.vqp")));
    TPreviewController& preview = window.Preview();
    preview.SetMessageSink(
        [](const QString& text) { std::fprintf(stderr, "%s\n", text.toStdString().c_str()); });
    preview.PreviewMovieItem()->trigger();
    if (!QTest::qWaitFor([&] { return preview.ShownFrame() >= 3; }, 60000))
        return 1;
    preview.pauseButtonClick();
    QTest::qWait(1000);  // the last frame drawn
    Shoot("01-preview-paused");
    preview.playButtonClick();
    if (!QTest::qWaitFor([&] { return preview.ShownFrame() >= 5; }, 60000))
        return 1;
    Shoot("02-preview-playing");
    return 0;
}
