// Screenshots of the frame list on the start page, the advanced grid and the
// frame list's dialogs, on the sample project and a screen of a given size:
// frame_list_shots WIDTH HEIGHT FOLDER. Starts an Xvfb of its own; not run by
// the test suite.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "command_line/command_line.h"
#include "frames/frame_list_view.h"
#include "main_window/frame_list_controller.h"
#include "main_window/main_window.h"
#include "main_window/options_controller.h"
#include "options/project_options.h"
#include "support/shots_sample.h"

using namespace vidlomar;

namespace {

// Shoots the modal dialog `command` opens, then presses its button `button`.
void ShootDialog(const testing::ShotsFolder& shots, const QString& name, const char* button,
                 const std::function<void()>& command) {
    // Armed before the command runs, because command() does not return while its modal dialog is
    // up: the timer fires inside the dialog's own event loop, 400 ms later, when the dialog has
    // had time to paint. shots is held by reference and must outlive the timer; name is copied.
    QTimer::singleShot(400, [&shots, name, button] {
        shots.Shoot(name);
        QWidget* modal = QApplication::activeModalWidget();
        // With no modal dialog up, the picture just taken shows whatever was on the screen, and
        // there is nothing to press.
        if (!modal)
            return;
        // A dialog without a button of that name is closed instead, so that command() can return
        // and the later shots are still taken.
        if (auto* pressed = modal->findChild<QPushButton*>(button))
            pressed->click();
        else
            modal->close();
    });
    command();
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which connects to the display in its constructor.
    const testing::ShotsDisplay display(argc, argv, 3, "frame_list_shots WIDTH HEIGHT FOLDER");
    if (display.ExitCode() != 0)
        return display.ExitCode();
    const int width = display.WidthPx();
    const int height = display.HeightPx();
    const testing::ShotsHome home(VIDLOMAR_MAKE_SAMPLE);
    if (!home.AddSample())
        return 1;
    QApplication app(argc, argv);
    app.setLayoutDirection(Qt::RightToLeft);
    const testing::ShotsFolder shots(display, argv[3]);

    TCommandLine line({});
    TMainWindow window(line);
    window.resize(width, height);
    window.showMaximized();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.OpenProject(home.ProjectFile());
    TFrameListController& frames = window.FrameList();
    frames.SelectFrame(3);
    frames.framesClick();
    shots.Shoot("01-start-page");
    frames.Actions().frameMenu->popup(window.mapToGlobal(QPoint(width / 2, 30)));
    shots.Shoot("02-frame-menu");
    frames.Actions().frameMenu->close();
    frames.Info1Click();
    shots.Shoot("03-advanced-grid");
    frames.Info1Click();

    // button1 is the No of the delete question, so the sample keeps its frames for the shots that
    // follow. The high quality question has only button0.
    ShootDialog(shots, "04-delete-question", "button1", [&] { frames.FrameDeleteExecute(); });
    ShootDialog(shots, "05-full-colour-question", "button1",
                [&] { frames.Actions().fullColor1->trigger(); });
    ShootDialog(shots, "06-high-quality-question", "button0",
                [&] { frames.Actions().hiQuality1->trigger(); });
    // InsertFrames below blocks in the dialog it opens, so the answer is set up first. The dialog
    // is the timer's context, which drops the timer if the dialog is destroyed before it fires.
    QObject::connect(&window.OptionsPages(), &TOptionsController::DialogOpening,
                     [&shots](TFProjectOptions* dialog) {
                         QTimer::singleShot(400, dialog, [&shots, dialog] {
                             shots.Shoot("07-crop-or-resize");
                             dialog->Button1()->click();
                         });
                     });
    // Larger than the 800 x 600 frame both ways, so that the page asking whether to crop or resize
    // opens.
    QImage big(1024, 768, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    const QString picture = QString::fromStdString(home.Home() + "/big.png");
    big.save(picture);
    frames.InsertFrames(TInsertedPicture::Picture, {picture}, 800, 600, 0);
    shots.Shoot("08-inserted-frame");
    return 0;
}
