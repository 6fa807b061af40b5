// Screenshots of the export of several movies and of the HTML code dialog as
// the program shows them, on a screen of a given size, for looking at them:
// export_shots WIDTH HEIGHT FOLDER. Starts an Xvfb of its own and a home
// folder in FOLDER/home; not run by the test suite.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/demo_project.h"
#include "app/multi_export_driver.h"
#include "dialogs/std_message.h"
#include "main_window/export_controller.h"
#include "main_window/movie_progress_window.h"
#include "paths/shipped_resources.h"
#include "support/shots_display.h"

using namespace vidlomar;

int main(int argc, char** argv) {
    // Has to come before QApplication, which connects to the display as it is constructed. An
    // unusable command line or display ends the program through ExitCode before argv[3] is read.
    const testing::ShotsDisplay display(argc, argv, 3, "export_shots WIDTH HEIGHT FOLDER");
    if (display.ExitCode() != 0)
        return display.ExitCode();
    const int width = display.WidthPx();
    const int height = display.HeightPx();
    const std::string folder = argv[3];
    const std::string home = folder + "/home";
    // Projects left over from an earlier run would show up in the pictures, so home starts empty.
    // A missing folder is no error for remove_all.
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    ::setenv("VIDLOMAR_HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    // Constructed after the environment is set, so settings are looked for below FOLDER and not in
    // the user's own folders.
    QApplication app(argc, argv);
    app.setLayoutDirection(Qt::RightToLeft);
    // Nobody is there to click a message box away.
    TstdMessage::SetUnattended(true);
    for (const char* name : {"standard.htm", "scoring.js"})
        std::filesystem::copy_file(ShippedFolder() + name, home + "/" + name);
    const QStringList projects = {"فاتورة المبيعات", "Invoice tour", "إعداد الطابعة"};
    for (const QString& name : projects)
        testing::WriteDemoProject(home, name.toStdString(), 320, 240);

    const auto shoot = [&](const QString& name) {
        // Keeps the event loop running for 200 ms so that windows can paint. Grabbing window 0
        // then takes the whole screen, and "start-page" at 1280 by 800 becomes
        // 1280x800-start-page.png.
        QTest::qWait(200);
        const QString file = QString("%1/%2x%3-%4.png")
                                 .arg(QString::fromStdString(folder))
                                 .arg(width)
                                 .arg(height)
                                 .arg(name);
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
        std::printf("%s\n", file.toUtf8().constData());
    };
    TCommandLine line({});
    TMainWindow window(line);
    window.resize(std::min(width, 960), std::min(height, 640));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    bool shotProgress = false;
    testing::RunMultiExport(
        window, projects, QString::fromStdString(folder + "/export"),
        [&](TMovieProgressWindow* progress) {
            QObject::connect(progress, &TMovieProgressWindow::Stepped, progress, [&] {
                // Stepped comes again and again, but one picture is enough, and it is taken only
                // while the main window is disabled by the running export.
                if (shotProgress || window.isEnabled())
                    return;
                // Set before shooting: shoot runs the event loop, and another step could arrive
                // during the wait.
                shotProgress = true;
                shoot("multi-progress");
            });
        },
        [&](TFProjectOptions* dialog) {
            if (!QTest::qWaitForWindowExposed(dialog))
                std::fprintf(stderr, "[shots] a window was not shown in time\n");
            shoot(dialog->CurrentPage() == kFileOptionsPage ? "multi-folder" : "multi-index");
        });
    // The HTML code of a project's page, and a projector's file options.
    QString shotName = "html-code";
    QObject::connect(&window.OptionsPages(), &TOptionsController::DialogOpening,
                     [&](TFProjectOptions* dialog) {
                         // DialogOpening comes before the dialog is on screen, so the work is put
                         // off to the dialog's own event loop. Clicking Button2 closes it, which
                         // lets the blocked command below return.
                         QTimer::singleShot(0, dialog, [&, dialog] {
                             if (!QTest::qWaitForWindowExposed(dialog))
                                 std::fprintf(stderr, "[shots] a window was not shown in time\n");
                             shoot(shotName);
                             dialog->Button2()->click();
                         });
                     });
    window.OpenProject(
        QString::fromStdString(home + "/Projects/" + projects[0].toStdString() + ".vqp"));
    window.Ui().htmlCodeItem->trigger();
    // The lambda above holds shotName by reference, so this names the next dialog's picture.
    shotName = "projector-files";
    window.OptionsPages().AskFileOptions(true);
    window.ShowProjectPage();
    for (QListWidgetItem* item : window.Ui().projects->findItems(projects[0], Qt::MatchExactly))
        item->setSelected(true);
    for (QListWidgetItem* item : window.Ui().projects->findItems(projects[1], Qt::MatchExactly))
        item->setSelected(true);
    shoot("start-page");
    return 0;
}
