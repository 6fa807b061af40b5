// Screenshots of the caption text commands' dialogs as the program shows
// them, on a screen of a given size, for looking at them:
// caption_texts_shots WIDTH HEIGHT FOLDER. Starts an Xvfb of its own, writes
// the sample into FOLDER/home; not run by the test suite.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "captions/caption_rows.h"
#include "captions/spelling_dialog.h"
#include "command_line/command_line.h"
#include "dialogs/std_message.h"
#include "help/help_window.h"
#include "main_window/caption_texts_controller.h"
#include "main_window/export_controller.h"
#include "main_window/main_window.h"
#include "support/shots_display.h"

using namespace vidlomar;

// Drives the caption commands in the main window and saves the whole screen at each dialog. The
// main thread blocks inside each modal dialog, so a polling timer is armed before the command and
// then shoots and answers the dialog from within the dialog's own event loop. The steps run in a
// fixed order and lean on each other: the import of misspelt texts leaves the words that the
// spelling check then finds, and the dictionaries are taken away only after that check. The path
// of each picture is printed as it is saved.
int main(int argc, char** argv) {
    // Made before the QApplication, which connects to a display in its constructor, and so
    // destroyed after it at the end of main.
    const testing::ShotsDisplay display(argc, argv, 3, "caption_texts_shots WIDTH HEIGHT FOLDER");
    // The check comes before argv[3] is read, as the argument may not be there.
    if (display.ExitCode() != 0)
        return display.ExitCode();
    const int width = display.WidthPx();
    const int height = display.HeightPx();
    const std::string folder = argv[3];
    const std::string home = folder + "/home";
    // An earlier run's home goes first, so the sample starts from the same state; a folder that
    // does not exist is no error here.
    std::filesystem::remove_all(home);
    ::setenv("VIDLOMAR_HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    // The child process inherits the two variables set above. Its output is dropped, and a
    // non-zero status ends the run.
    if (std::system((std::string(VIDLOMAR_MAKE_SAMPLE) + " --home " + home + " > /dev/null 2>&1")
                        .c_str()) != 0)
        return 1;
    QApplication app(argc, argv);
    // Set on the application, so windows created later inherit the mirrored layout.
    app.setLayoutDirection(Qt::RightToLeft);

    // The wait runs the event loop so that the dialog can paint. For a screen of 800 by 600 the
    // name help-page gives FOLDER/800x600-help-page.png.
    const auto shoot = [&](const QString& name) {
        QTest::qWait(250);
        const QString file = QString("%1/%2x%3-%4.png")
                                 .arg(QString::fromStdString(folder))
                                 .arg(width)
                                 .arg(height)
                                 .arg(name);
        // Window 0 stands for the whole screen, so the picture shows a dialog together with what
        // lies around it.
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
        std::printf("%s\n", file.toUtf8().constData());
    };
    // Shoots the next message box as `name` and closes it.
    const auto shootNextMessage = [&](const QString& name) {
        auto* poll = new QTimer(&app);
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, name, &shoot] {
            auto* box = qobject_cast<TstdMessage*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped before the shot, because shoot runs the event loop and the timer would fire
            // again during its wait.
            poll->stop();
            shoot(name);
            box->findChild<QPushButton*>("button0")->click();
            // The timer is still emitting its signal here, so its deletion is left to the event
            // loop.
            poll->deleteLater();
        });
        poll->start();
    };
    // Shoots the next file dialog as `name`, then answers it with `path`.
    const auto answerFileDialog = [&](const QString& name, const std::string& path) {
        auto* poll = new QTimer(&app);
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, name, path, &shoot] {
            // With no modal widget, or one of another type, the cast gives null and the timer
            // tries again at its next tick.
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* edit = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
            if (!edit)
                return;
            poll->stop();
            shoot(name);
            edit->setText(QString::fromStdString(path));
            // accept is protected in QFileDialog, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
            poll->deleteLater();
        });
        poll->start();
    };

    TCommandLine line({});
    TMainWindow window(line);
    // At most 960 by 640 and no larger than the screen: 800 by 600 stays as it is, 1920 by 1080
    // gives 960 by 640.
    window.resize(std::min(width, 960), std::min(height, 640));
    window.show();
    QTest::qWaitForWindowExposed(&window);
    if (!window.OpenProject(QString::fromStdString(home + "/Projects/Sample.vqp")))
        return 1;
    TCaptionTextsController& texts = window.CaptionTexts();

    // The export's save dialog, then the notice of the characters the code page lacks.
    answerFileDialog("export-save-dialog", folder + "/captions.txt");
    // Both pollers run at once, but each waits for its own type of dialog, so they answer in the
    // order the dialogs appear.
    shootNextMessage("export-lost-characters");
    window.Exports().ExportMovie(TExportKind::Captions);

    // A file of fewer captions than the movie.
    const std::string fewer = folder + "/fewer.txt";
    std::ofstream(fewer, std::ios::binary) << "Frame 1 - Hello\r\n";
    answerFileDialog("import-open-dialog", fewer);
    shootNextMessage("import-count-differs");
    texts.Captions1Click();

    // Misspellings in an English and an Arabic caption, then the check.
    const std::vector<TCaptionRow> captions = CaptionRows(window.FramesTable(), true);
    // The file keeps a line for each caption with its own frame number, so that it matches the
    // movie; only the first two texts differ.
    std::string edited;
    for (size_t i = 0; i < captions.size(); ++i)
        edited += "Frame " + std::to_string(captions[i].FrameNumber) + " - " +
                  (i == 0 ? "Click teh button to save the new invoice."
                   : i == 1 ? "اختر العمبل من القائمة ثم احفظ الفاتورة."
                            : captions[i].PlainText) +
                  "\r\n";
    const std::string misspelt = folder + "/misspelt.txt";
    std::ofstream(misspelt, std::ios::binary) << edited;
    answerFileDialog("import-open-dialog-2", misspelt);
    shootNextMessage("import-done");
    texts.Captions1Click();

    int shot = 0;
    QObject::connect(
        &texts, &TCaptionTextsController::SpellingDialogOpened, [&](TSpellingDialog* dialog) {
            QObject::connect(
                dialog, &TSpellingDialog::Asking, dialog, [&, dialog](const QString& word) {
                    // Only the two planted words are shot, numbered from 1; other words the check
                    // stops at are ignored.
                    if (word == "teh" || word == "العمبل")
                        shoot(QString("spelling-%1").arg(++shot));
                    dialog
                        ->findChild<QPushButton*>(
                            word == "teh" || word == "العمبل" ? "replaceButton" : "ignoreButton")
                        ->click();
                });
        });
    shootNextMessage("spelling-done");
    texts.Spelling1Click();

    const std::string empty = folder + "/no-dictionaries";
    std::filesystem::create_directories(empty);
    ::setenv("DICPATH", empty.c_str(), 1);
    shootNextMessage("spelling-no-dictionary");
    texts.Spelling1Click();

    // The help page of the commands.
    THelpWindow* help = THelpWindow::ShowTopic("Movies/Caption_texts_and_spelling");
    QTest::qWaitForWindowExposed(help);
    shoot("help-page");
    return 0;
}
