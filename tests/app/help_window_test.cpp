/*
 * Checks that help topics lead to the right pages, that the pages hang together, and that F1 picks
 * the topic by focus. The first test only maps topics to addresses and needs no window. The second
 * crawls the embedded pages from the contents, reading each as a resource and also loading it in
 * the browser. The third drives a real main window and its options dialog. The help window is a
 * single shared one reached through THelpWindow::Current, so the tests must close or delete it
 * when they finish.
 */
#include "help/help_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <filesystem>

#include "main_window/main_window.h"
#include "main_window/options_controller.h"
#include "options/page_index.h"
#include "options/project_options.h"
#include "strings/ui_text.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

// Both the page for topics that have none and the starting point of the crawl.
const QString kContents = "qrc:/help/welcome.html";

TEST(HelpWindow, TheProgramsTopicsHaveTheirPagesAndOthersOpenTheContents) {
    // A topic with a page becomes "qrc:/help/" + topic + ".html". The last three rows must fall
    // back to the contents: an empty topic, one without a page, and one that tries to climb out of
    // the help folder with "..".
    const struct {
        QString topic;
        QString page;
    } rows[] = {
        {OptionsHelpTopic(kCaptureOptionsPage), "qrc:/help/Movies/Recording_tips_and_tricks.html"},
        {OptionsHelpTopic(kRecordingOptionsPage), "qrc:/help/Movies/Recording_options.html"},
        {OptionsHelpTopic(kProjectNamePage), "qrc:/help/Movies/Saving_Movies.html"},
        {OptionsHelpTopic(kFtpSettingsPage),
         "qrc:/help/Movies/Publishing_Movies_to_a_Web_Site.html"},
        {OptionsHelpTopic(kMovieStartEndPage),
         "qrc:/help/Displaying_movies/Changing_movie_start_and_end_options.html"},
        {OptionsHelpTopic(kPlaybackControlsPage),
         "qrc:/help/Displaying_movies/Adding_playback_controls.html"},
        {"Movies/Recording_a_movie", "qrc:/help/Movies/Recording_a_movie.html"},
        {"Movies/Exporting_movies", "qrc:/help/Movies/Exporting_movies.html"},
        {"Movies/Caption_texts_and_spelling", "qrc:/help/Movies/Caption_texts_and_spelling.html"},
        {"", kContents},
        {"Movies/Adding_Audio", kContents},  // no page yet
        {"../welcome", kContents},
    };
    for (const auto& row : rows)
        EXPECT_EQ(THelpWindow::TopicPage(row.topic).toString(), row.page)
            << row.topic.toStdString();
}

// Every page is Arabic, right to left, has a heading, and each of its links
// leads to a page that is there.
TEST(HelpWindow, EveryPageReadsRightToLeftAndItsLinksLeadSomewhere) {
    THelpWindow* window = THelpWindow::ShowTopic({});
    QTextBrowser* browser = window->Browser();
    QStringList toVisit{kContents};
    QStringList visited;
    // Takes from the front and appends at the back, so pages are visited breadth first. Pages link
    // to each other in circles; skipping visited ones is what ends the loop.
    while (!toVisit.isEmpty()) {
        const QUrl page(toVisit.takeFirst());
        if (visited.contains(page.toString()))
            continue;
        visited << page.toString();
        SCOPED_TRACE(page.toString().toStdString());
        // QFile wants the ":" form of a resource path: qrc:/help/welcome.html is opened as
        // :/help/welcome.html.
        const QString path = ":" + page.path();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(html.contains("dir=\"rtl\""));
        EXPECT_TRUE(html.contains("<h1>"));
        browser->setSource(page);
        // Checks the direction after the browser has parsed the page, since the attribute in the
        // source alone does not prove that it took effect.
        EXPECT_EQ(browser->document()->firstBlock().textDirection(), Qt::RightToLeft);
        // Links containing "#" do not match at all, so jumps within a page or to an anchor are not
        // followed.
        static const QRegularExpression link("href=\"([^\"#]+)\"");
        for (auto match = link.globalMatch(html); match.hasNext();) {
            // Resolved against the current page: "Recording_options.html" on a page in Movies
            // gives qrc:/help/Movies/Recording_options.html.
            const QUrl target = page.resolved(QUrl(match.next().captured(1)));
            EXPECT_TRUE(QFile::exists(":" + target.path())) << target.toString().toStdString();
            toVisit << target.toString();
        }
    }
    // Keeps the test from passing when the contents page has lost its links and the crawl ends
    // early.
    EXPECT_GE(visited.size(), 10);
    window->close();
}

TEST(HelpWindow, F1OpensTheTopicOfWhatHasTheFocusInOneWindow) {
    testing::TempFolder folder;
    ::setenv("VIDLOMAR_HOME", folder.File("home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
    std::filesystem::create_directories(folder.File("home/Projects"));
    {
        TCommandLine line({});
        TMainWindow main(line);
        EXPECT_EQ(main.Ui().helpItem->shortcut(), QKeySequence(Qt::Key_F1));
        // Nothing with a topic has the focus: the contents.
        main.Ui().helpItem->trigger();
        THelpWindow* help = THelpWindow::Current();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->Page().toString(), kContents);
        EXPECT_EQ(help->windowTitle(), Text("HelpCaption"));

        // F1 in the recording options opens their page, in the same window,
        // above the dialog so that it can be read while the dialog is open.
        QUrl shown;
        bool sameWindow = false;
        bool aboveTheDialog = false;
        // The dialog holds up the trigger() call below until it closes, so the key press has to be
        // arranged from the signal. The zero timer puts it off until the dialog's event loop runs.
        const auto opening = QObject::connect(
            &main.OptionsPages(), &TOptionsController::DialogOpening, [&](TFProjectOptions* d) {
                QTimer::singleShot(0, d, [&, d] {
                    QTest::keyClick(d, Qt::Key_F1);
                    // The results are stored while the dialog is open and checked after it closes,
                    // because the help window's parent is the dialog only for that time.
                    shown = THelpWindow::Current()->Page();
                    sameWindow = THelpWindow::Current() == help;
                    aboveTheDialog = THelpWindow::Current()->parentWidget() == d;
                    // Closes the dialog so that trigger() returns; without it the test would hang.
                    d->reject();
                });
            });
        main.Ui().recordingOptionsItem->trigger();
        QObject::disconnect(opening);
        EXPECT_EQ(shown.toString(), "qrc:/help/Movies/Recording_options.html");
        EXPECT_TRUE(sameWindow);
        EXPECT_TRUE(aboveTheDialog);
    }
    // Asks for the window again instead of using `help`, which may be dangling if the window was
    // destroyed along with a parent.
    if (THelpWindow* left = THelpWindow::Current())
        delete left;
    ::unsetenv("VIDLOMAR_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace vidlomar
