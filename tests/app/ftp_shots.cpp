// Screenshots of the FTP upload on a screen of a given size, for looking at
// them: the settings page, the progress window halfway through a file, and
// the boxes the upload shows (the question before sending in clear, a failed
// login, a bad port, a cancel, the end). ftp_shots WIDTH HEIGHT FOLDER.
// Starts an Xvfb of its own; not run by the test suite.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "dialogs/std_message.h"
#include "ftp/ftp_progress_window.h"
#include "options/ftp_settings_page.h"
#include "options/page_index.h"
#include "options/project_options.h"
#include "strings/ui_text.h"
#include "support/shots_display.h"

using namespace vidlomar;

int main(int argc, char** argv) {
    // Comes before QApplication, which connects to the display in its constructor and so needs the
    // Xvfb to be running. The exit code is checked before argv[3] is read.
    const testing::ShotsDisplay display(argc, argv, 3, "ftp_shots WIDTH HEIGHT FOLDER");
    if (display.ExitCode() != 0)
        return display.ExitCode();
    QApplication app(argc, argv);
    app.setLayoutDirection(Qt::RightToLeft);
    const QString folder = argv[3];
    QDir().mkpath(folder);
    // A window that is late only earns a warning; the run goes on and takes the picture anyway.
    const auto exposed = [](QWidget* window) {
        if (!QTest::qWaitForWindowExposed(window))
            std::fprintf(stderr, "[shots] a window was not shown in time\n");
    };
    const auto save = [&](const QString& name) {
        // qWait keeps the event loop running, so pending painting is finished before the picture
        // is taken.
        QTest::qWait(250);
        const QString file = QString("%1/%2x%3-ftp-%4.png")
                                 .arg(folder)
                                 .arg(display.WidthPx())
                                 .arg(display.HeightPx())
                                 .arg(name);
        // Window 0 means the whole screen, so the picture also shows where the window sits and
        // whether it fits. On an 800 by 600 screen the first file is 800x600-ftp-page.png.
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
        std::printf("%s\n", file.toUtf8().constData());
    };

    {
        // The block destroys the dialog before the next picture, which would otherwise show it
        // too.
        TFProjectOptions dialog;
        TFtpSettingsPage* page = dialog.FtpSettingsPage();
        page->Load({.Server = "ftp.example.com",
                    .Port = "21",
                    .Username = "amal",
                    .Password = "s3cret",
                    .Directory = "/www/عروض",
                    .RequireTls = true},
                   QString::fromUtf8("فاتورة المبيعات"));
        dialog.ShowPage(page->Heading(), page->Description(), kFtpSettingsPage);
        dialog.Button1()->setText("&" + Text("ButtonOk"));
        dialog.show();
        exposed(&dialog);
        save("page");
    }
    {
        QWidget main;
        // Three quarters of the screen, 600 by 450 on one of 800 by 600, leaves the parent visible
        // around the progress window.
        main.resize(display.WidthPx() * 3 / 4, display.HeightPx() * 3 / 4);
        main.show();
        TFtpProgressWindow progress(&main);
        progress.StartFile(Text("FtpSendingFile").replace("%s", "ruffle/core.ruffle.wasm"),
                           14'310'623);
        // Follows StartFile, which sets the total: 6,000,000 of 14,310,623 bytes is about 42
        // percent.
        progress.SetSent(6'000'000);
        progress.show();
        exposed(&progress);
        save("progress");
    }
    const QString connect = Text("FtpCannotConnect").replace("%s", "ftp.example.com");
    // The texts are put together here from the text table, so no server or upload is needed to
    // show them.
    const struct {
        const char* name;
        QString title;
        QString text;
        QStringList buttons;
    } boxes[] = {
        {"ask-plain",
         Text("FtpAskPlainTitle"),
         Text("FtpAskPlain").replace("%s", "ftp.example.com"),
         {Text("FtpSendPlain"), Text("ButtonCancel")}},
        {"login", Text("ErrorTitle"), connect + "\n" + Text("FtpReasonLogin"), {Text("ButtonOk")}},
        {"port",
         Text("ErrorTitle"),
         Text("FtpPortInvalid").replace("%s", "70000"),
         {Text("ButtonOk")}},
        {"certificate",
         Text("ErrorTitle"),
         Text("FtpCertificateInvalid").replace("%s", "127.0.0.1") +
             "\nSSL certificate problem: self-signed certificate",
         {Text("ButtonOk")}},
        {"cancelled", Text("ProductName"), Text("FtpCancelled"), {Text("ButtonOk")}},
        {"done", Text("ProductName"), Text("FtpDone"), {Text("ButtonOk")}},
    };
    for (const auto& box : boxes) {
        TstdMessage message(nullptr, box.title, {}, box.text, box.buttons,
                            box.buttons.size() > 1 ? 1 : 0);
        // Queued before Execute, because Execute returns only once the box is closed. The timer
        // fires in the box's own event loop, takes the picture and rejects the box, which lets the
        // loop go on to the next one.
        QTimer::singleShot(0, &message, [&] {
            exposed(&message);
            save(box.name);
            message.reject();
        });
        message.Execute();
    }
    return 0;
}
