// Screenshots of the object commands on the frame editor: new objects on the
// canvas, the Insert menu, and the object pop-up with its attach submenu,
// on a screen of a given size, for looking at them:
//   object_shots WIDTH HEIGHT HOME FOLDER
// HOME holds Projects/Sample.vqp (make-sample --home HOME). Starts an Xvfb
// of its own; not run by the test suite.
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "canvas/frame_canvas.h"
#include "canvas/rect_box.h"
#include "command_line/command_line.h"
#include "main_window/canvas_controller.h"
#include "main_window/main_window.h"
#include "main_window/object_commands_controller.h"
#include "main_window/options_controller.h"
#include "options/page_index.h"
#include "options/project_options.h"
#include "paths/home_folder.h"
#include "paths/shipped_resources.h"
#include "support/xvfb_server.h"

using namespace vidlomar;

namespace {

QString folder;
QString size;

void Shot(const char* what) {
    QTest::qWait(150);
    const QString name = QString("%1/objects-%2-%3.png").arg(folder, size, what);
    QApplication::primaryScreen()->grabWindow(0).save(name);
    std::printf("%s\n", qPrintable(name));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: object_shots WIDTH HEIGHT HOME FOLDER\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    testing::XvfbServer server(width, height);
    if (!server.Running())
        return 1;
    ::setenv("DISPLAY", server.Display().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("VIDLOMAR_HOME", argv[3], 1);
    QApplication app(argc, argv);
    InstallShippedResources(VIDLOMAR_SHIPPED_BUILD_DIR "/", HomeFolder());
    app.setLayoutDirection(Qt::RightToLeft);
    folder = argv[4];
    size = QString("%1x%2").arg(width).arg(height);
    QDir().mkpath(folder);

    TCommandLine line({});
    TMainWindow window(line);
    window.setGeometry(app.primaryScreen()->availableGeometry());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    if (!window.OpenProject(QString(argv[3]) + "/Projects/Sample.vqp"))
        return 1;
    // The pages that open for new objects are confirmed as they come; the
    // first caption's page is shot as the main window fills it.
    bool captionShot = false;
    QObject::connect(&window.OptionsPages(), &TOptionsController::DialogOpening,
                     [&captionShot](TFProjectOptions* dialog) {
                         QTimer::singleShot(200, dialog, [dialog, &captionShot] {
                             if (!captionShot && dialog->CurrentPage() == kCaptionTextPage) {
                                 captionShot = true;
                                 Shot("caption-page");
                             }
                             dialog->Button1()->click();
                         });
                     });
    window.Canvas().OpenFrame(2);
    TObjectCommandsController& objects = window.Objects();
    objects.AddCallout1Click();
    objects.AddHilightBox2Click();
    objects.AddHilightBox2Click();
    objects.AddClickZone1Click();
    objects.RolloverCaption1Click();
    window.Canvas().Canvas().ZoomToFit();
    Shot("canvas");

    QMenu* insert = objects.InsertMenu();
    window.menuBar()->setActiveAction(insert->menuAction());
    Shot("insert-menu");
    insert->close();
    window.menuBar()->setActiveAction(nullptr);

    TFrameCanvas& canvas = window.Canvas().Canvas();
    const TRectBox* box = canvas.Boxes().at(canvas.Boxes().size() - 4);
    canvas.FocusBox(box->Name());
    const QPoint at = canvas.mapToGlobal(canvas.mapFromScene(box->Rect().center()));
    objects.ObjectPopup()->popup(at);
    QTest::qWait(100);
    objects.ObjectPopup()->setActiveAction(objects.AttachMenu()->menuAction());
    QTest::keyClick(objects.ObjectPopup(), Qt::Key_Left);
    QTest::keyClick(objects.ObjectPopup(), Qt::Key_Right);
    Shot("object-popup");
    objects.ObjectPopup()->close();
    return 0;
}
