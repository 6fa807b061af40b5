// The embedded preview under an X server of its own: the sample and a demo
// movie built with their preview marks and played by Ruffle in the web
// view, driven through the player bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>
#include <QWebEngineView>
#include <cstdlib>
#include <memory>

#include "demo_project.h"
#include "dialogs/std_message.h"
#include "engine/capture_engine.h"
#include "main_window/frame_list_controller.h"
#include "main_window/main_window.h"
#include "main_window/movie_build_controller.h"
#include "main_window/preview_controller.h"
#include "paths/home_folder.h"
#include "paths/shipped_resources.h"
#include "preview/preview_view.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

// Ruffle's start, the web engine's and a build of the sample.
constexpr int kPlayDeadlineMs = 60000;

class PreviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("VIDLOMAR_HOME", folder.File("home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
        // A box that would wait tells its text on standard error instead.
        TstdMessage::SetUnattended(true);
    }
    void TearDown() override {
        window.reset();
        TstdMessage::SetUnattended(false);
        ::unsetenv("VIDLOMAR_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
    }
    void Open(const std::string& projectFile) {
        // The caption styles and the page's files, as the program installs them.
        InstallShippedResources(VIDLOMAR_SHIPPED_BUILD_DIR, folder.File("home") + "/");
        window = std::make_unique<TMainWindow>(line);
        window->resize(1200, 900);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(window->OpenProject(QString::fromStdString(projectFile)));
        Preview().SetMessageSink([this](const QString& text) { messages << text; });
    }
    TPreviewController& Preview() { return window->Preview(); }
    QAction* Button(const char* name) {
        for (QAction* action : Preview().PlayerBar()->actions())
            if (action->objectName() == name)
                return action;
        return nullptr;
    }
    bool MenusEnabled() {
        for (QAction* menu : window->menuBar()->actions())
            if (!menu->isEnabled())
                return false;
        return true;
    }

    testing::TempFolder folder;
    TCommandLine line{{}};
    std::unique_ptr<TMainWindow> window;
    QStringList messages;
};

TEST_F(PreviewTest, TheSamplePlaysPausesSeeksAndTheFrameListFollows) {
    const std::string command =
        std::string(VIDLOMAR_MAKE_SAMPLE) + " --home " + folder.File("home") + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Open(folder.File("home/Projects/Sample.vqp"));
    QSignalSpy shown(&Preview(), &TPreviewController::FrameShown);
    Preview().PreviewMovieItem()->trigger();
    ASSERT_TRUE(Preview().Previewing()) << messages.join('\n').toStdString();
    EXPECT_FALSE(MenusEnabled());
    EXPECT_TRUE(Preview().PlayerBar()->isVisible());
    EXPECT_FALSE(window->Ui().tbar->isVisible());
    // The movie plays: its frames report themselves, one after another.
    QTRY_VERIFY_WITH_TIMEOUT(Preview().ShownSwfFrame() > 30, kPlayDeadlineMs);
    EXPECT_EQ(Preview().TotalFrames(), window->Builds().State().MovieStats.FrameCount);
    // The frame list follows the recorded frame on screen.
    QTRY_VERIFY_WITH_TIMEOUT(Preview().ShownFrame() >= 2, kPlayDeadlineMs);
    EXPECT_EQ(window->FrameList().SelectedFrameNumber(), Preview().ShownFrame());
    EXPECT_TRUE(Preview().FramePanel()->text().contains(QString::number(Preview().ShownFrame())));

    // Paused, the movie stays on its frame.
    Button("pauseButton")->trigger();
    EXPECT_TRUE(Button("pauseButton")->isChecked());
    // Reports already on their way still come; then none.
    for (int i = 0; i < 10; ++i) {
        shown.clear();
        if (!shown.wait(1000))
            break;
    }
    const int pausedAt = Preview().ShownSwfFrame();
    EXPECT_FALSE(shown.wait(1500));
    EXPECT_EQ(Preview().ShownSwfFrame(), pausedAt);

    // The slider, while paused: the movie shows that frame and does not play on.
    const TMovieBuildState& built = window->Builds().State();
    const int middle = built.frameStartMap[5] + 1;
    Preview().PositionSlider()->setValue(middle);
    QTRY_COMPARE_WITH_TIMEOUT(Preview().ShownSwfFrame(), middle, kPlayDeadlineMs);
    QTRY_COMPARE_WITH_TIMEOUT(Preview().ShownFrame(), 5, kPlayDeadlineMs);
    EXPECT_EQ(window->FrameList().SelectedFrameNumber(), 5);
    shown.clear();
    EXPECT_FALSE(shown.wait(1500));
    EXPECT_EQ(Preview().ShownSwfFrame(), middle);

    // Play goes on from there; restart comes back to the first frames.
    Button("playButton")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(Preview().ShownSwfFrame() > middle, kPlayDeadlineMs);
    Button("restartButton")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(Preview().ShownSwfFrame() < middle, kPlayDeadlineMs);
    QTRY_COMPARE_WITH_TIMEOUT(Preview().ShownFrame(), 1, kPlayDeadlineMs);

    // Back to the editor: the bar goes, the menus come back.
    Button("backToEditor")->trigger();
    EXPECT_FALSE(Preview().Previewing());
    EXPECT_TRUE(MenusEnabled());
    EXPECT_FALSE(Preview().PlayerBar()->isVisible());
    EXPECT_TRUE(window->Ui().tbar->isVisible());
    EXPECT_EQ(window->Ui().pages->currentWidget(), window->Ui().editorPage);
}

TEST_F(PreviewTest, AClickBoxScoreReachesTheQueueAndIsAnsweredAsThePageWould) {
    sample::TSampleObject box;
    box.type = 3;  // click box
    box.left = 40;
    box.top = 40;
    box.width = 120;
    box.height = 80;
    box.audioPause = true;  // it counts in the score
    box.endTime = 10;
    Open(testing::WriteDemoProject(folder.File("home"), "Demo", 400, 300, {box}));
    window->Engine()->Settings().Project().DisplayScore = true;
    window->Engine()->Settings().Project().Playbackcontrolpos = 0;  // no controller
    Preview().PreviewMovieItem()->trigger();
    ASSERT_TRUE(Preview().Previewing());
    QTRY_VERIFY_WITH_TIMEOUT(Preview().ShownSwfFrame() > 0, kPlayDeadlineMs);
    // The movie comes to wait for the click on its box: no more frames.
    QSignalSpy shown(&Preview(), &TPreviewController::FrameShown);
    for (int i = 0; i < 30; ++i) {
        shown.clear();
        if (!shown.wait(1000))
            break;
    }
    ASSERT_TRUE(Preview().ReceivedCommands().isEmpty());
    // Movie pixels show 2 pixels up and left.
    QWidget* surface = Preview().View()->WebView()->focusProxy();
    ASSERT_NE(surface, nullptr);
    const QPoint inBox(40 + 60 - 2, 40 + 40 - 2);
    QTest::mouseMove(surface, inBox);
    QTest::mouseClick(surface, Qt::LeftButton, {}, inBox);
    QTRY_VERIFY_WITH_TIMEOUT(Preview().ReceivedCommands().contains("score=0"), kPlayDeadlineMs);
    const QStringList received = Preview().ReceivedCommands();
    EXPECT_TRUE(received.contains("correct=1")) << received.join(' ').toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty(), kPlayDeadlineMs);
    EXPECT_EQ(messages.first().toStdString(),
              "You got 1 questions correct, 0 questions incorrect with 0 retried attempts.");
    Button("backToEditor")->trigger();
    EXPECT_TRUE(MenusEnabled());
}

}  // namespace
}  // namespace vidlomar
