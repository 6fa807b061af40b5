// The embedded preview under an X server of its own: the sample and a demo
// movie built with their preview marks and played by Ruffle in the web
// view, driven through the player bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QTime>
#include <QToolBar>
#include <QWebEngineView>
#include <cstdlib>
#include <map>
#include <memory>

#include "demo_project.h"
#include "dialogs/std_message.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_files.h"
#include "frames/qt_bitmap.h"
#include "main_window/canvas_controller.h"
#include "main_window/frame_list_controller.h"
#include "main_window/main_window.h"
#include "main_window/movie_build_controller.h"
#include "main_window/preview_controller.h"
#include "paths/home_folder.h"
#include "paths/shipped_resources.h"
#include "preview/preview_view.h"
#include "preview_commands.h"
#include "strings/ui_text.h"
#include "support/gtest_qtry.h"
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
    // Starts the preview of the whole movie. Without a window manager the
    // window stays inactive once the build's progress window went; active,
    // the player bar's keys reach it.
    void StartPreview() {
        Preview().PreviewMovieItem()->trigger();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QAction* Button(const char* name) {
        for (QAction* action : Preview().PlayerBar()->actions())
            if (action->objectName() == name)
                return action;
        return nullptr;
    }
    // `objects`: with its captions, boxes and images (its click box waits).
    void OpenSample(bool objects = true) {
        const std::string command = std::string(VIDLOMAR_MAKE_SAMPLE) + " --home " +
                                    folder.File("home") + (objects ? "" : " --without-objects") +
                                    " > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        Open(folder.File("home/Projects/Sample.vqp"));
    }
    // Waits until the movie has shown no new frame for a second.
    void WaitUntilStill() {
        QSignalSpy shown(&Preview(), &TPreviewController::FrameShown);
        for (int i = 0; i < 30; ++i) {
            shown.clear();
            if (!shown.wait(1000))
                return;
        }
        ADD_FAILURE() << "the movie does not come to rest";
    }
    // What the web view shows, as the X server has it.
    QImage ViewPicture() {
        QWidget* view = Preview().View()->WebView();
        const QPoint at = view->mapToGlobal(QPoint(0, 0));
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, at.x(), at.y(), view->width(), view->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The recorded frame whose picture `shown` is closest to: the movie at
    // the view's top left corner, compared small enough that the pointer,
    // the captions and a pixel or two of offset weigh little. Its distance
    // (mean of the channels' differences, 0-255) into `distance`.
    int ClosestFrame(const QImage& shown, double* distance) {
        TFrameFiles files(*window->Engine());
        const int count = window->FrameList().FrameCount();
        int best = 0;
        *distance = 1e9;
        for (int frame = 1; frame <= count; ++frame) {
            TBitmap bitmap;
            files.LoadFramePicture(frame, bitmap);
            const QImage picture = ToQImage(bitmap).convertToFormat(QImage::Format_RGB32);
            const QSize size = picture.size().boundedTo(shown.size());
            const QSize small(32, 24);
            const QImage a = shown.copy(QRect(QPoint(0, 0), size))
                                 .scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const QImage b = picture.copy(QRect(QPoint(0, 0), size))
                                 .scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            double sum = 0;
            for (int y = 0; y < small.height(); ++y)
                for (int x = 0; x < small.width(); ++x) {
                    const QRgb p = a.pixel(x, y);
                    const QRgb q = b.pixel(x, y);
                    sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                           std::abs(qBlue(p) - qBlue(q));
                }
            const double mean = sum / (3.0 * small.width() * small.height());
            if (mean < *distance) {
                *distance = mean;
                best = frame;
            }
        }
        return best;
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

TEST_F(PreviewTest, TheFramePanelNamesEachRecordedFrameAsTheViewShowsIt) {
    // Nothing stops it on the way.
    OpenSample(false);
    Preview().PreviewMovieItem()->trigger();
    ASSERT_TRUE(Preview().Previewing()) << messages.join('\n').toStdString();
    const TMovieBuildState& built = window->Builds().State();
    const int count = window->FrameList().FrameCount();
    // Halfway through each recorded frame: the screen is in, no fade is on.
    std::map<int, QImage> pictures;
    std::map<int, QString> panels;
    QObject::connect(&Preview(), &TPreviewController::FrameShown, window.get(), [&](int swfFrame) {
        const int frame = RecordedFrameAt(built.frameStartMap, built.firstBuiltFrame,
                                          built.lastBuiltFrame, swfFrame);
        if (frame == 0 || pictures.count(frame) || frame != Preview().ShownFrame())
            return;
        const int end = frame < count ? built.frameStartMap[frame + 1] : Preview().TotalFrames();
        if (swfFrame < (built.frameStartMap[frame] + end) / 2)
            return;
        pictures[frame] = ViewPicture();
        panels[frame] = Preview().FramePanel()->text();
    });
    QTRY_VERIFY_WITH_TIMEOUT(pictures.count(count) == 1, 4 * kPlayDeadlineMs);
    for (int frame = 1; frame <= count; ++frame) {
        ASSERT_EQ(pictures.count(frame), 1u) << "frame " << frame << " was not seen";
        EXPECT_EQ(panels[frame], Text("PlayerFramePanel").arg(frame).arg(count));
        double distance = 0;
        EXPECT_EQ(ClosestFrame(pictures[frame], &distance), frame);
        EXPECT_LT(distance, 40) << "frame " << frame;
    }
    Button("backToEditor")->trigger();
}

TEST_F(PreviewTest, ThePlayersOwnPlayButtonStartsTheBarToo) {
    OpenSample();
    StartPreview();
    ASSERT_TRUE(Preview().Previewing()) << messages.join('\n').toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(Preview().ShownFrame() >= 2, kPlayDeadlineMs);
    QTest::keyClick(window.get(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(Button("pauseButton")->isChecked());
    WaitUntilStill();
    const int pausedAt = Preview().ShownSwfFrame();
    // Suspended, the player shows its big play button over the movie; a
    // click on it plays on without the program.
    QWidget* surface = Preview().View()->WebView()->focusProxy();
    ASSERT_NE(surface, nullptr);
    const QPoint middle(400 - 2, 300 - 2);
    QTest::mouseMove(surface, middle);
    QTest::mouseClick(surface, Qt::LeftButton, {}, middle);
    QTRY_VERIFY_WITH_TIMEOUT(Button("playButton")->isChecked(), kPlayDeadlineMs);
    QTRY_VERIFY_WITH_TIMEOUT(Preview().ShownSwfFrame() > pausedAt, kPlayDeadlineMs);
    EXPECT_TRUE(Preview().Playing());
    // The bar's pause works on from there.
    QTest::keyClick(window.get(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(Button("pauseButton")->isChecked());
    WaitUntilStill();
    // Stopped at a frame by the slider, the marks of the movie's new start
    // (its first frame, then that one) do not count as playing on.
    const int middleFrame = window->Builds().State().frameStartMap[4] + 2;
    Preview().PositionSlider()->setValue(middleFrame);
    QTRY_COMPARE_WITH_TIMEOUT(Preview().ShownSwfFrame(), middleFrame, kPlayDeadlineMs);
    WaitUntilStill();
    EXPECT_TRUE(Button("pauseButton")->isChecked());
    EXPECT_EQ(Preview().ShownSwfFrame(), middleFrame);
    Button("backToEditor")->trigger();
}

}  // namespace
}  // namespace vidlomar
