// Screenshots of what the e-mail and Word exports show: the progress window
// while the attachment is packed and the message written, and the boxes
// that tell a missing mail program or document handler:
// mail_word_shots WIDTH HEIGHT FOLDER. Starts an Xvfb of its own; not run by
// the test suite.
#include <QApplication>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <string>

#include "build_texts.h"
#include "dialogs/std_message.h"
#include "mail_export.h"
#include "main_window/movie_progress_window.h"
#include "strings/string_table.h"
#include "strings/ui_text.h"
#include "support/shots_display.h"

using namespace vidlomar;

int main(int argc, char** argv) {
    // The display comes before QApplication, which connects to a display as it is constructed. The
    // arguments are read only after the exit code has been checked, since argv[3] may not be there
    // otherwise.
    const testing::ShotsDisplay display(argc, argv, 3, "mail_word_shots WIDTH HEIGHT FOLDER");
    if (display.ExitCode() != 0)
        return display.ExitCode();
    const std::string folder = argv[3];
    QApplication app(argc, argv);
    // Set before any window exists, so that all of them are laid out from right to left.
    app.setLayoutDirection(Qt::RightToLeft);
    const auto shoot = [&](const QString& name) {
        // The wait keeps the event loop running, which lets the window just shown be painted
        // before the whole screen is grabbed. A file is named like 1024x768-mail-packing.png.
        QTest::qWait(300);
        const QString file = QString("%1/%2x%3-%4.png")
                                 .arg(QString::fromStdString(folder))
                                 .arg(display.WidthPx())
                                 .arg(display.HeightPx())
                                 .arg(name);
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
        std::printf("%s\n", file.toUtf8().constData());
    };
    QWidget window;
    // The window behind never exceeds the screen: 800 x 600 keeps its size, 1920 x 1080 gives 960
    // x 640.
    window.resize(std::min(display.WidthPx(), 960), std::min(display.HeightPx(), 640));
    window.show();
    for (const auto& [name, caption, status] :
         {std::tuple{"mail-packing", "MailCaption", "MailPacking"},
          std::tuple{"mail-writing", "MailCaption", "MailWriting"},
          std::tuple{"word-exporting", "ExportEntryWord", "WordExporting"}}) {
        TMovieProgressWindow progress(&window);
        progress.SetCaption(Str(caption));
        // With 40 of 100 steps made, the picture shows a bar that is part way.
        progress.SetStepCount(100);
        progress.Show();
        progress.ShowStatus(Str(status));
        for (int i = 0; i < 40; ++i)
            progress.StepProgress();
        shoot(name);
        progress.Hide();
    }
    // The paths are only sample text for the messages; nothing here opens them.
    for (const auto& [name, text] :
         {std::pair{"mail-problem", Str("MailProblem")},
          std::pair{"mail-draft-not-opened",
                    BuildText("MailDraftNotOpened",
                              LeftToRightPath("/home/user/.local/share/vidlomar/جولة.eml"))},
          std::pair{"word-not-opened",
                    BuildText("WordNotOpened",
                              LeftToRightPath("/home/user/Movies/جولة البرنامج.docx"))}}) {
        TstdMessage box(&window, Text("ErrorTitle"), Text("ErrorHeading"),
                        QString::fromStdString(text), {Text("ButtonOk")});
        // show returns at once, so the picture can be taken; a call that waited for an answer
        // would stop the program here.
        box.show();
        shoot(name);
        box.close();
    }
    return 0;
}
