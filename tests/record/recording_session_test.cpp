/*
 * Runs a recording session against fakes for the capture, the capture window, the event watch and
 * the host program, with a real tray object and sound player beside them. Tests feed keys, clicks
 * and window events straight into the session, and the fakes append what it does to text logs that
 * are compared in order. The logs belong to the parts and host objects, not to the short-lived
 * fakes, so they can still be read after a recording has ended. Some handlers run the event loop
 * while they wait, which is why timers are queued before the call they should interrupt.
 */
#include "recording_session.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <stdexcept>
#include <string>
#include <vector>

#include "recording_sounds.h"
#include "recording_tray.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

using TLog = std::vector<std::string>;

// Writes each capture call as a line of text. The log and the failing frame number are references
// into TFakeParts, so a test can set them without reaching the object the session owns.
class TFakeCapture final : public TRecordingCapture {
  public:
    TFakeCapture(TLog& log, int& failAtFrame) : log_(log), failAtFrame_(failAtFrame) {}
    void SetCaptureRect(int width, int height, int top, int left) override {
        // The parameters arrive as width, height, top, left, but the line puts the position first
        // and left before top: 320 by 240 at left 50, top 60 reads "rect 50,60 320x240".
        log_.push_back("rect " + std::to_string(left) + "," + std::to_string(top) + " " +
                       std::to_string(width) + "x" + std::to_string(height));
    }
    void MoveCapture(int left, int top) override {
        log_.push_back("move " + std::to_string(left) + "," + std::to_string(top));
    }
    void SetMousePosition(int x, int y) override {
        log_.push_back("mouse " + std::to_string(x) + "," + std::to_string(y));
    }
    void CaptureFullFrame(int clickKind) override {
        // The check comes before the count, so a failed frame is neither counted nor logged. With
        // failAtFrame at 2 the first frame passes and the second throws, and a retry would throw
        // again because the count stays at 1. The default of 0 can't match, since frames_ + 1
        // starts at 1.
        if (frames_ + 1 == failAtFrame_)
            throw std::runtime_error("disk full");
        ++frames_;
        log_.push_back("full " + std::to_string(clickKind));
    }
    // Keystroke images leave the frame count alone; only full frames raise it.
    void CaptureKeystroke() override { log_.push_back("key"); }
    void FinishRecording() override { log_.push_back("finish"); }
    int FrameCount() const override { return frames_; }

  private:
    TLog& log_;
    int& failAtFrame_;
    int frames_ = 0;
};

// Logs the window calls that tests compare and leaves the remaining ones empty. The adjusting flag
// is shared with TFakeParts, so a test can end the adjusting from outside and the session sees it
// at its next query.
class TFakeWindow final : public TCaptureWindow {
  public:
    TFakeWindow(TLog& log, bool& adjusting) : log_(log), adjusting_(adjusting) {}
    void SetGeometryPx(int left, int top, int width, int height) override {
        log_.push_back("window " + std::to_string(left) + "," + std::to_string(top) + " " +
                       std::to_string(width) + "x" + std::to_string(height));
    }
    // Clears the flag as well as logging, because Adjusting() has to answer false from here on.
    void HideAdjusting() override {
        adjusting_ = false;
        log_.push_back("no adjusting");
    }
    void HideFrameLines() override { log_.push_back("no frame lines"); }
    void OpenCustomSize() override { log_.push_back("custom size"); }
    bool Adjusting() const override { return adjusting_; }
    void SetAutoCapture(bool) override {}
    void Show() override {}
    void Hide() override { log_.push_back("window hidden"); }
    void SetTopmost(bool) override {}

  private:
    TLog& log_;
    bool& adjusting_;
};

// Keeps one bit for each kind of watch. Starting kinds 1 and 2 gives 2 | 4 = 6; stopping kind 1
// leaves 4, so Running stays true until the last kind has been stopped.
class TFakeWatch final : public TRecordingWatch {
  public:
    explicit TFakeWatch(TLog& log) : log_(log) {}
    bool Running() const override { return kinds_ != 0; }
    void WatchStart(int kind) override {
        kinds_ |= 1 << kind;
        log_.push_back("watch " + std::to_string(kind));
    }
    void WatchStop(int kind) override {
        kinds_ &= ~(1 << kind);
        log_.push_back("unwatch " + std::to_string(kind));
    }

  private:
    TLog& log_;
    int kinds_ = 0;
};

// Hands the session fresh fakes on request. The three logs gather across recordings unless a test
// clears them, so tests that record more than once compare the tail or clear first.
class TFakeParts final : public TRecordingParts {
  public:
    QString Unavailable() override { return unavailable; }
    std::unique_ptr<TRecordingWatch> MakeWatch(TRecordingSession&) override {
        return std::make_unique<TFakeWatch>(watchLog);
    }
    std::unique_ptr<TCaptureWindow> MakeCaptureWindow(TRecordingSession&) override {
        // A new window starts with its instruction panel showing, whatever an earlier recording
        // left in the flag.
        adjusting = true;
        return std::make_unique<TFakeWindow>(windowLog, adjusting);
    }
    std::unique_ptr<TRecordingCapture> MakeCapture() override {
        return std::make_unique<TFakeCapture>(captures, failAtFrame);
    }
    int TopLevelWindowCount(quintptr) override { return windows; }

    QString unavailable;
    TLog watchLog, windowLog, captures;
    bool adjusting = true;
    int failAtFrame = 0;
    int windows = 3;
};

// Stands in for the main program. Its public fields are the answers the session will get, and the
// log holds the host calls whose order matters to the tests; several others are accepted silently.
class TFakeHost final : public TRecordingHost {
  public:
    TRecordingPreferences Preferences() override { return preferences; }
    void StoreCaptureSize(int widthPx, int heightPx) override {
        log.push_back("size " + std::to_string(widthPx) + "x" + std::to_string(heightPx));
    }
    QPoint RememberedCapturePosition() override { return position; }
    void RememberCapturePosition(QPoint point) override { position = point; }
    bool ProjectHasFrames() override { return hasFrames; }
    std::optional<QSize> FirstFramePictureSize() override { return QSize(300, 200); }
    bool AskToSaveChanges() override { return true; }
    void CloseProject() override { log.push_back("close project"); }
    // An empty optional plays the part of a cancelled set-up. The call is logged in either case,
    // so a test can tell a cancelled dialog from one that was not opened.
    std::optional<TRecordingSetup> AskSetup(bool newMovie) override {
        log.push_back(newMovie ? "setup new" : "setup into open");
        return setup;
    }
    void StartNewProject(int widthPx) override {
        log.push_back("new project " + std::to_string(widthPx));
    }
    void ApplyNewRecordingDefaults(int widthPx) override {
        log.push_back("defaults " + std::to_string(widthPx));
    }
    void PrepareInsertion(bool after) override { log.push_back(after ? "insert after" : "append"); }
    void MarkModified() override {}
    void MarkSaved() override { log.push_back("saved"); }
    void CompleteRebuild() override { log.push_back("complete rebuild"); }
    void HideMainWindow() override {}
    void ShowMainWindow() override {}
    void BringToFront() override {}
    void ShowFrameList() override {}
    void ShowProgress(const QString&, const QString&) override {}
    void CloseProgress() override {}
    void ShowMessage(const QString& text) override { messages.push_back(text); }
    bool AskYesNo(const QString&) override {
        // Counted separately from the answer, so a test can tell a refused question from one that
        // was not asked.
        ++questions;
        return answer;
    }
    void RecordingFinished(bool frames) override {
        log.push_back(frames ? "finished with frames" : "finished without frames");
    }

    TRecordingPreferences preferences;
    std::optional<TRecordingSetup> setup = TRecordingSetup{};
    QPoint position{-1, -1};
    bool hasFrames = false;
    TLog log;
    QStringList messages;
    int questions = 0;
    bool answer = true;
};

class RecordingSessionTest : public ::testing::Test {
  protected:
    // Starts a recording without adjusting (no instruction panel), so every
    // trigger counts.
    void Start() {
        // This has to be set before StartRecording. Otherwise the adjusting panel would show and
        // hold back the captures that the tests expect.
        host_.preferences.ResizeRepos = false;
        ASSERT_TRUE(session_.StartRecording(false, false));
        // Drops what the start itself logged, such as the capture rectangle, so that expectations
        // list only what the test triggers.
        parts_.captures.clear();
    }
    QRect Screen() const { return QGuiApplication::primaryScreen()->geometry(); }

    TFakeHost host_;
    TFakeParts parts_;
    TRecordingTray tray_{TRecordingTray::TPlace::FallbackWindow};
    TRecordingSounds sounds_{QStringList{}};
    // Declared last because it is built from the four members above. Members are destroyed in
    // reverse order, so the session goes before the objects it was given.
    TRecordingSession session_{host_, parts_, tray_, sounds_};
};

// One key event and the capture lines it should leave. The sign of keyData tells the two
// directions apart: -1 stands for a release, which may capture, and 1 for a press, which does not.
struct TKeyCase {
    const char* name;
    bool keystrokeCapture;
    int key;
    int keyData;
    TLog captures;
};

TEST_F(RecordingSessionTest, KeysCaptureFullFramesKeystrokeImagesOrNothing) {
    const TKeyCase cases[] = {
        {"Tab", true, 9, -1, {"full 1"}},
        {"Enter", true, 13, -1, {"full 1"}},
        {"Home", true, 36, -1, {"full 1"}},
        {"Print Screen", true, 44, -1, {"full 1"}},
        {"a letter", true, 'H', -1, {"key"}},
        {"a letter, keystroke capture off", false, 'H', -1, {}},
        {"a key pressed, not released", true, 'H', 1, {}},
        {"Shift", true, 16, -1, {}},
        {"Alt", true, 18, -1, {}},
        {"Page Up", true, 33, -1, {}},
        {"Page Down", true, 34, -1, {}},
    };
    for (const TKeyCase& c : cases) {
        host_.preferences.KeystrokeCapture = c.keystrokeCapture;
        Start();
        session_.KeyNative(c.key, c.keyData);
        EXPECT_EQ(parts_.captures, c.captures) << c.name;
        // The recording must end before the next case calls Start. The frame count starts again
        // too, since the parts make a new capture object on request.
        session_.EndRecording(true);
    }
}

TEST_F(RecordingSessionTest, AClickCapturesAfterItsDelayWithThePointerWhereItIsThen) {
    Start();
    session_.MouseMove(5, 6);
    // Queued before MouseDown because that call does not return until its frame is taken. It runs
    // the event loop while it waits, so this move arrives 50 ms into the delay.
    QTimer::singleShot(50, [this] { session_.MouseMove(7, 8); });
    session_.MouseDown(10, 20);
    // The frame is taken with the pointer at 7,8, where the timer moved it. The position of the
    // click itself, 10,20, is passed on only after the frame.
    EXPECT_EQ(parts_.captures, (TLog{"mouse 5,6", "mouse 7,8", "full 0", "mouse 10,20"}));
    EXPECT_EQ(tray_.Hint(), Text("TrayHintFrames").replace("%d", "1"));
}

TEST_F(RecordingSessionTest, TwoClicks100MsApartGiveOneFrame) {
    Start();
    // The second click can arrive only while the first MouseDown is running the event loop, so it
    // comes in nested inside the first and must not add a frame of its own.
    QTimer::singleShot(100, [this] { session_.MouseDown(30, 40); });
    session_.MouseDown(10, 20);
    EXPECT_EQ(std::count(parts_.captures.begin(), parts_.captures.end(), "full 0"), 1);
}

TEST_F(RecordingSessionTest, WithoutAutomaticCaptureOnlyTheFullFrameKeysCapture) {
    host_.preferences.AutoCapture = false;
    Start();
    // Kind 0 is the watch that is left out when automatic capture is off; the session must not
    // even start it.
    EXPECT_EQ(std::count(parts_.watchLog.begin(), parts_.watchLog.end(), "watch 0"), 0);
    session_.MouseDown(10, 20);
    session_.ShellEvent(0, 279);
    // The click still passes on its position, but neither it nor the menu event makes a frame.
    EXPECT_EQ(parts_.captures, (TLog{"mouse 10,20"}));
    session_.KeyNative(9, -1);
    EXPECT_EQ(parts_.captures, (TLog{"mouse 10,20", "full 1"}));
}

TEST_F(RecordingSessionTest, PauseStopsCapturesAndPauseAgainResumesWithAKeystrokeImage) {
    Start();
    session_.KeyNative(19, -1);
    EXPECT_TRUE(session_.Paused());
    EXPECT_EQ(tray_.Picture(), TTrayPicture::Paused);
    session_.KeyNative(9, -1);
    session_.MouseDown(1, 2);
    session_.KeyNative('H', -1);
    // Not even the pointer position is passed on while paused, unlike with automatic capture off,
    // where a click still logs it.
    EXPECT_TRUE(parts_.captures.empty());
    session_.KeyNative(19, -1);
    EXPECT_FALSE(session_.Paused());
    EXPECT_EQ(tray_.Picture(), TTrayPicture::Recording);
    EXPECT_EQ(parts_.captures, (TLog{"key"}));
    // Print Screen while paused resumes and captures a full frame.
    session_.KeyNative(19, -1);
    session_.KeyNative(44, -1);
    EXPECT_FALSE(session_.Paused());
    // Resuming with Print Screen adds the full frame alone. The keystroke image that the Pause key
    // leaves on resuming does not appear a second time.
    EXPECT_EQ(parts_.captures, (TLog{"key", "full 1"}));
}

// One window event with its timing. The times are unsigned 32-bit milliseconds, so elapsed time is
// a difference that stays right when the counter passes its top: from 0xFFFFF000 to 0x00000100 is
// 0x1100, or 4352 ms, still under 5 s.
struct TWindowCase {
    const char* name;
    uint32_t startMs;  // the recording begins (both marks)
    uint32_t eventMs;
    int message;
    int windowsBefore;  // at the previous window-shown event; -1 none
    int windowsNow;
    bool captures;
};

TEST_F(RecordingSessionTest, WindowEventsCaptureByTheirRules) {
    // The rule depends on the message: 71 needs 5 s since the mark, 279 needs 750 ms, and 24 needs
    // a changed window count. The times sit close to the limits: 5900 - 1000 = 4900 ms is too
    // early and 6100 - 1000 = 5100 ms is late enough. The last wrap case spans 0x400, or 1024 ms.
    const TWindowCase cases[] = {
        {"moved within 5 s of the start", 1000, 5900, 71, -1, 3, false},
        {"moved after 5 s", 1000, 6100, 71, -1, 3, true},
        {"moved, the tick count wrapped", 0xFFFFF000u, 0x00000100u, 71, -1, 3, false},
        {"moved after 5 s across the wrap", 0xFFFFF000u, 0x00002000u, 71, -1, 3, true},
        {"shown, the window count changed", 1000, 2000, 24, 3, 4, true},
        {"shown, the window count the same", 1000, 2000, 24, 3, 3, false},
        {"a menu within 750 ms", 1000, 1700, 279, -1, 3, false},
        {"a menu after 750 ms", 1000, 1800, 279, -1, 3, true},
        {"a menu after 750 ms across the wrap", 0xFFFFFF00u, 0x00000300u, 279, -1, 3, true},
        {"another shell message", 1000, 9000, 5, -1, 3, false},
    };
    for (const TWindowCase& c : cases) {
        uint32_t now = c.startMs;
        // The clock reads the variable through a reference, so assigning to now moves the
        // session's time without waiting.
        session_.SetClock([&now] { return now; });
        Start();
        if (c.windowsBefore >= 0) {
            // Primes the remembered count. After 3 here, a later event that finds 4 windows
            // captures, while one that finds 3 again does not.
            parts_.windows = c.windowsBefore;
            now = c.startMs;
            session_.BeginCapturing(1);  // the marks stay at the start
            session_.ShellEvent(0, 24);  // counts only the windows (too early to capture)
            parts_.captures.clear();
        }
        parts_.windows = c.windowsNow;
        now = c.eventMs;
        session_.ShellEvent(0, c.message);
        EXPECT_EQ(parts_.captures, c.captures ? TLog{"full 0"} : TLog{}) << c.name;
        session_.EndRecording(true);
    }
}

TEST_F(RecordingSessionTest, TheTrayStandInsOwnWindowEventsCaptureNothing) {
    uint32_t now = 1000;
    session_.SetClock([&now] { return now; });
    Start();
    ASSERT_NE(tray_.FallbackWindow(), nullptr);
    const quintptr standIn = tray_.FallbackWindow()->winId();
    // This is 6000 ms after the start, past both the 5 s and the 750 ms limit, so for messages 71
    // and 279 it must be the window's identity that holds the capture back, not the timing.
    now = 7000;
    for (const int message : {71, 24, 279})
        session_.ShellEvent(standIn, message);
    EXPECT_TRUE(parts_.captures.empty());
    // Another window's move, as late: a frame.
    session_.ShellEvent(standIn + 1, 71);
    EXPECT_EQ(parts_.captures, TLog{"full 0"});
    session_.EndRecording(true);
}

TEST_F(RecordingSessionTest, NothingCapturesWhileTheInstructionPanelShowsThenStartSetsTheRect) {
    host_.preferences.xSize = 400;
    host_.preferences.ySize = 300;
    ASSERT_TRUE(session_.StartRecording(false, false));
    const QRect screen = Screen();
    // The window is centred and 2 pixels larger than the capture area on each side, so 400 by 300
    // needs 404 by 304. On a 1280 by 1024 screen the window starts at 640 - 200 - 2 = 438 and 512
    // - 150 - 2 = 360, and the captured area at 440,362.
    const int left = screen.width() / 2 - 200 - 2;
    const int top = screen.height() / 2 - 150 - 2;
    EXPECT_EQ(parts_.windowLog,
              (TLog{"window " + std::to_string(left) + "," + std::to_string(top) + " 404x304",
                    "custom size"}));
    EXPECT_EQ(parts_.captures.front(),
              "rect " + std::to_string(left + 2) + "," + std::to_string(top + 2) + " 400x300");
    parts_.captures.clear();
    session_.KeyNative(9, -1);
    session_.MouseDown(3, 4);
    // The Tab key leaves nothing and the click leaves its position only: pointer tracking goes on
    // while the panel holds back frames.
    EXPECT_EQ(parts_.captures, (TLog{"mouse 3,4"}));

    // The fake does not clear this by itself on Start, so the test does it before reporting the
    // click with the final rectangle.
    parts_.adjusting = false;
    session_.StartClicked(QRect(50, 60, 320, 240));
    session_.KeyNative(9, -1);
    EXPECT_EQ(parts_.captures, (TLog{"mouse 3,4", "rect 50,60 320x240", "full 1"}));
    EXPECT_EQ(host_.log.back(), "size 320x240");
    // A move during the recording must reach two places: the running capture, and the host, which
    // remembers the position.
    session_.CaptureMoved(QPoint(70, 80));
    EXPECT_EQ(parts_.captures.back(), "move 70,80");
    EXPECT_EQ(host_.position, QPoint(70, 80));
}

TEST_F(RecordingSessionTest, TheSetUpDecidesTheCaptureSize) {
    const QRect screen = Screen();
    struct TCase {
        const char* name;
        TRecordingSetup::TKind kind;
        int xSize, ySize;
        std::string size;
    };
    // Pocket PC ignores the preferred size, while Custom uses it up to the screen width less 100
    // and the height less 50. On a 1280 by 1024 screen, 5000 by 5000 becomes 1180 by 974. Full
    // screen must stay the last case, because the check after the loop reads the end of a window
    // log that is not cleared between cases.
    const TCase cases[] = {
        {"pocket PC", TRecordingSetup::TKind::PocketPc, 640, 480, "230x250"},
        {"custom", TRecordingSetup::TKind::Custom, 640, 480, "640x480"},
        {"custom larger than the screen", TRecordingSetup::TKind::Custom, 5000, 5000,
         std::to_string(screen.width() - 100) + "x" + std::to_string(screen.height() - 50)},
        {"full screen", TRecordingSetup::TKind::FullScreen, 640, 480,
         std::to_string(screen.width()) + "x" + std::to_string(screen.height())},
    };
    for (const TCase& c : cases) {
        host_.setup->kind = c.kind;
        host_.preferences.xSize = c.xSize;
        host_.preferences.ySize = c.ySize;
        host_.log.clear();
        parts_.captures.clear();
        ASSERT_TRUE(session_.StartRecording(false, false)) << c.name;
        // Entry 0 is the set-up question, so the stored size is entry 1.
        EXPECT_EQ(host_.log[1], "size " + c.size) << c.name;
        // The leading space makes the whole size match, so that a longer width ending in the same
        // digits would fail.
        EXPECT_TRUE(parts_.captures.front().ends_with(" " + c.size)) << c.name;
        session_.EndRecording(true);
    }
    // Full screen: the window covers the screen without frame lines or panel.
    const TLog tail(parts_.windowLog.end() - 3, parts_.windowLog.end());
    EXPECT_EQ(tail, (TLog{"window 0,0 " + std::to_string(screen.width()) + "x" +
                              std::to_string(screen.height()),
                          "no frame lines", "no adjusting"}));
}

TEST_F(RecordingSessionTest, FramesIntoTheOpenProjectTakeItsPictureSizeWithoutAdjusting) {
    host_.hasFrames = true;
    host_.setup->insertAfterCurrent = true;
    ASSERT_TRUE(session_.StartRecording(true, false));
    // The log is compared whole: no size is stored and no new project is started when frames go
    // into the open one.
    EXPECT_EQ(host_.log, (TLog{"setup into open", "complete rebuild", "insert after"}));
    EXPECT_EQ(parts_.windowLog.front(), "no adjusting");
    // The size is that of the project's first picture, 300 by 200 from the fake host, not the one
    // in the preferences.
    EXPECT_TRUE(parts_.captures.front().ends_with(" 300x200"));
    // The New command with frames open asks and closes the project first.
    session_.EndRecording(true);
    host_.log.clear();
    ASSERT_TRUE(session_.StartRecording(true, true));
    // The project has to be closed before the set-up is asked for, which then runs as for a new
    // movie even though frames were open.
    EXPECT_EQ(host_.log[0], "close project");
    EXPECT_EQ(host_.log[1], "setup new");
}

TEST_F(RecordingSessionTest, ACancelledSetUpOrAMissingXServerStartsNothing) {
    host_.setup.reset();
    EXPECT_FALSE(session_.StartRecording(false, false));
    EXPECT_FALSE(session_.Recording());
    EXPECT_FALSE(tray_.Visible());

    host_.setup = TRecordingSetup{};
    host_.log.clear();
    parts_.unavailable = "Recording needs an X11 desktop";
    EXPECT_FALSE(session_.StartRecording(false, false));
    EXPECT_EQ(host_.messages, QStringList{"Recording needs an X11 desktop"});
    // The check for a usable desktop comes before the set-up question, so the user isn't asked for
    // choices that can't be used.
    EXPECT_TRUE(host_.log.empty());
}

TEST_F(RecordingSessionTest, ATrayClickEndsTheRecordingAndKeepsItsFrames) {
    Start();
    ASSERT_TRUE(tray_.Visible());
    session_.KeyNative(9, -1);
    // The click on the tray's stand-in window is the end, not a frame.
    QWidget* trayWindow = tray_.FallbackWindow();
    // The click below is aimed at the centre of this window's geometry, so the window has to be on
    // the screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(trayWindow));
    session_.MouseDown(trayWindow->geometry().center().x(), trayWindow->geometry().center().y());
    EXPECT_EQ(parts_.captures, (TLog{"full 1"}));
    // The fake capture does not add frames to the fake project, so the test sets this by hand
    // before the end is reported.
    host_.hasFrames = true;
    QSignalSpy ended(&session_, &TRecordingSession::Ended);
    emit tray_.Clicked();
    ASSERT_EQ(ended.count(), 1);
    // The first argument tells whether the recording was cancelled, the second how many frames it
    // took.
    EXPECT_EQ(ended[0][0].toBool(), false);
    EXPECT_EQ(ended[0][1].toInt(), 1);
    EXPECT_FALSE(session_.Recording());
    EXPECT_FALSE(tray_.Visible());
    EXPECT_EQ(parts_.captures, (TLog{"full 1", "finish"}));
    EXPECT_EQ(host_.log.back(), "finished with frames");
    const TLog stops(parts_.watchLog.end() - 3, parts_.watchLog.end());
    // The input watches end before kind 0 does, and the tail of the log fixes that order.
    EXPECT_EQ(stops, (TLog{"unwatch 1", "unwatch 2", "unwatch 0"}));
    // Events after the end capture nothing.
    session_.KeyNative(9, -1);
    EXPECT_EQ(parts_.captures.size(), 2u);
}

// Activating the program with the pointer on the screen's bottom 20 rows (the
// task bar) asks whether to end; one row higher it does not.
TEST_F(RecordingSessionTest, ActivatingTheProgramFromTheBottomRowsAsksToEnd) {
    Start();
    // Refusing the question keeps the recording alive, so one recording can serve all three rows.
    host_.answer = false;
    const QRect screen = Screen();
    struct TRowCase {
        int rowsAboveBottom;
        bool asks;
    };
    for (const TRowCase c : {TRowCase{21, false}, TRowCase{20, true}, TRowCase{1, true}}) {
        // On a screen 1024 rows high that starts at 0, 21 rows up is y 1003 and does not ask, 20
        // rows up is 1004 and does, and 1 row up is 1023, the last row.
        const int y = screen.y() + screen.height() - c.rowsAboveBottom;
        QCursor::setPos(screen.center().x(), y);
        // The pointer's move goes through the display server and may not show at once. Activating
        // earlier would test the old position.
        ASSERT_TRUE(QTest::qWaitFor([y] { return QCursor::pos().y() == y; }, 5000));
        const int before = host_.questions;
        session_.ApplicationActivated();
        EXPECT_EQ(host_.questions - before, c.asks ? 1 : 0) << c.rowsAboveBottom << " rows up";
        EXPECT_TRUE(session_.Recording());
    }
    host_.answer = true;
    // The pointer is still on the bottom row from the last case, so the question comes again and
    // this time ends the recording.
    session_.ApplicationActivated();
    EXPECT_FALSE(session_.Recording());
}

TEST_F(RecordingSessionTest, EndingWithoutFramesSaysHowAndReturnsToTheProjectList) {
    Start();
    session_.EndRecording(false);
    EXPECT_EQ(host_.messages, QStringList{Text("RecordingNoFrames")});
    const TLog tail(host_.log.end() - 3, host_.log.end());
    // The project is marked saved before it is closed, so the empty movie isn't left as an unsaved
    // change at that point.
    EXPECT_EQ(tail, (TLog{"finished without frames", "saved", "close project"}));
}

TEST_F(RecordingSessionTest, CancelInTheCaptureWindowDiscardsTheNewMovie) {
    ASSERT_TRUE(session_.StartRecording(false, false));
    QSignalSpy ended(&session_, &TRecordingSession::Ended);
    session_.CancelClicked();
    // The spy's wait counts only signals that arrive while it waits, so this passes because the
    // end comes later through the event loop, not inside CancelClicked.
    ASSERT_TRUE(ended.wait(2000));
    EXPECT_EQ(ended[0][0].toBool(), true);
    const TLog tail(host_.log.end() - 2, host_.log.end());
    EXPECT_EQ(tail, (TLog{"saved", "close project"}));
    // A cancelled recording is dropped without finishing the capture, unlike one ended from the
    // tray.
    EXPECT_EQ(std::count(parts_.captures.begin(), parts_.captures.end(), "finish"), 0);
}

TEST_F(RecordingSessionTest, AFailedCaptureIsReportedOnceAndPausesKeepingEarlierFrames) {
    parts_.failAtFrame = 2;
    Start();
    session_.KeyNative(9, -1);
    session_.KeyNative(9, -1);
    ASSERT_EQ(host_.messages.size(), 1);
    EXPECT_TRUE(host_.messages[0].contains("disk full"));
    EXPECT_TRUE(session_.Paused());
    // The failure leaves by an exception, so the busy state has to be cleared on that path too, or
    // the session would stay blocked after it.
    EXPECT_FALSE(session_.Busy());
    // The session is paused by now, so this key doesn't reach the capture. Without the pause the
    // fake would throw again and bring a second message.
    session_.KeyNative(9, -1);
    EXPECT_EQ(host_.messages.size(), 1);
    EXPECT_EQ(parts_.captures, (TLog{"full 1"}));
}

TEST_F(RecordingSessionTest, SoundsFollowThePreferences) {
    Start();
    session_.KeyNative(9, -1);
    session_.KeyNative('H', -1);
    // A full frame plays the camera sound and a keystroke image the click, so each count stands at
    // 1 before the recording ends.
    EXPECT_EQ(sounds_.PlayCount(TRecordingSound::Camera), 1);
    EXPECT_EQ(sounds_.PlayCount(TRecordingSound::Click), 1);
    session_.EndRecording(true);
    host_.preferences.CameraSounds = false;
    host_.preferences.MouseSounds = false;
    Start();
    session_.KeyNative(9, -1);
    session_.KeyNative('H', -1);
    // Still 1 after another full frame, so the camera sound stayed off in the second recording.
    EXPECT_EQ(sounds_.PlayCount(TRecordingSound::Camera), 1);
    // The end of a recording clicks once, whatever the preferences.
    EXPECT_EQ(sounds_.PlayCount(TRecordingSound::Click), 2);
}

}  // namespace
}  // namespace vidlomar
