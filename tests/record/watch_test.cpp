/*
 * Checks how TWatch turns input and window events into Qt signals, and how it behaves when it
 * cannot watch. Some tests cause real events with xdotool on the test display; others hand
 * ready-made events to the watch's sink from a second thread, which gives exact control over their
 * order and fields. Either way SignalLog writes the signals down as text lines, and a test waits
 * for the last line it expects before it compares the list. Messages to the user go through a
 * handler into the fixture instead, and the watches of one test share a lock file.
 */
#include "watch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <cstdlib>
#include <thread>

#include "record/x11_test_client.h"
#include "support/temp_folder.h"
#include "support/window_manager.h"
#include "support/xvfb_server.h"

namespace vidlomar {
namespace {

// Long enough for a slow machine; a test that passes does not wait it out, as the wait ends once
// the line is there.
constexpr int kWaitMs = 10000;

std::string Display() {
    return std::getenv("DISPLAY");
}

// Every signal of a watch as one line, in the order they came.
class SignalLog {
  public:
    explicit SignalLog(TWatch& watch) {
        // Connected without a receiver object, so the lambda runs in whichever thread emits the
        // signal. That is what lets Add() check that the watch itself moved the event to the GUI
        // thread.
        QObject::connect(&watch, &TWatch::OnMouseDown,
                         [this](int b, Qt::KeyboardModifiers s, int x, int y) {
                             Add(QString("down %1 %2 %3,%4").arg(b).arg(int(s)).arg(x).arg(y));
                         });
        QObject::connect(&watch, &TWatch::OnMouseUp,
                         [this](int b, Qt::KeyboardModifiers s, int x, int y) {
                             Add(QString("up %1 %2 %3,%4").arg(b).arg(int(s)).arg(x).arg(y));
                         });
        QObject::connect(&watch, &TWatch::OnMouseMove, [this](Qt::KeyboardModifiers, int x, int y) {
            Add(QString("move %1,%2").arg(x).arg(y));
        });
        QObject::connect(&watch, &TWatch::OnKeyNative, [this](int key, int data) {
            // The sign of the data tells the two apart: a negative value is a key going up, zero
            // or more a key going down.
            Add(QString("key %1 %2").arg(key).arg(data < 0 ? "up" : "down"));
        });
        QObject::connect(&watch, &TWatch::OnWindowActivated,
                         [this](quintptr, const QString& title) { Add("activated " + title); });
        QObject::connect(&watch, &TWatch::OnWindowCreated,
                         [this](quintptr, const QString&) { Add("created"); });
        QObject::connect(&watch, &TWatch::OnWindowDestroyed,
                         [this](quintptr, const QString&) { Add("destroyed"); });
        QObject::connect(&watch, &TWatch::OnActivateShellWindow,
                         [this](quintptr, int message, const QString& title) {
                             Add(QString("shell %1 %2").arg(message).arg(title));
                         });
    }
    // Lets the event loop run until `line` came, or the deadline passed.
    bool WaitFor(const QString& line) {
        // Looks through the whole log, so a line that came before the call counts too and returns
        // at once. It gives false when the deadline passes.
        return QTest::qWaitFor([&] { return lines_.contains(line); }, kWaitMs);
    }
    // An empty prefix matches every line, so the call without an argument gives the whole log.
    QStringList Lines(const QString& prefix = {}) const {
        QStringList kept;
        for (const QString& line : lines_)
            if (line.startsWith(prefix))
                kept << line;
        return kept;
    }

  private:
    void Add(const QString& line) {
        // A failed check still logs the line, so the comparison of the order goes on.
        EXPECT_EQ(QThread::currentThread(), qApp->thread()) << line.toStdString();
        lines_ << line;
    }
    QStringList lines_;
};

// A watch with its own lock file, whose messages a test can read.
class WatchTest : public ::testing::Test {
  protected:
    // The reference stays good while more watches are made: the vector holds pointers, and growing
    // it moves those and not the watches.
    TWatch& MakeWatch(std::string display = Display()) {
        // Each watch of a test gets the same lock path, so a second one competes with the first
        // just as another instance would.
        watches_.push_back(std::make_unique<TWatch>(nullptr, display, folder_.File("watch.lock")));
        watches_.back()->SetMessageHandler([this](const QString& text) { messages_ << text; });
        return *watches_.back();
    }
    // Declared before the watches, so it is destroyed after them and the lock file's folder
    // outlives its users.
    testing::TempFolder folder_;
    std::vector<std::unique_ptr<TWatch>> watches_;
    QStringList messages_;
};

TEST_F(WatchTest, AClickAndTypingArriveOnTheGuiThreadInOrder) {
    TWatch& watch = MakeWatch();
    SignalLog log(watch);
    // The kinds are started one by one: 0 alone is enough for the mouse signals in the next test,
    // and 2 alone for window activation in the last one.
    watch.WatchStart(0);
    watch.WatchStart(1);
    EXPECT_TRUE(watch.Running());
    ASSERT_TRUE(testing::Xdotool(Display(), "mousemove 200 150 click 1 type ab"));
    // The release of "b" is the last event of the command, so the log is complete once it is
    // there.
    ASSERT_TRUE(log.WaitFor("key 66 up"));
    // The letters come as the codes of their capitals, 65 for "a" and 66 for "b", though no shift
    // was held.
    const QStringList expected = {"move 200,150", "down 1 0 200,150", "up 1 0 200,150",
                                  "key 65 down",  "key 65 up",        "key 66 down",
                                  "key 66 up"};
    EXPECT_EQ(log.Lines(), expected);
    EXPECT_TRUE(messages_.isEmpty());
    watch.WatchStop(0);
    watch.WatchStop(1);
    EXPECT_FALSE(watch.Running());
}

TEST_F(WatchTest, ShiftHeldAtAClickIsItsShiftState) {
    TWatch& watch = MakeWatch();
    SignalLog log(watch);
    watch.WatchStart(0);
    // X numbers the right button 3, while the signal carries Qt's value for it, 2. Shift goes up
    // only after the click, so both the press and the release must carry it.
    ASSERT_TRUE(testing::Xdotool(Display(), "mousemove 20 30 keydown shift click 3 keyup shift"));
    ASSERT_TRUE(log.WaitFor(QString("up 2 %1 20,30").arg(int(Qt::ShiftModifier))));
    EXPECT_EQ(log.Lines("down"),
              QStringList{QString("down 2 %1 20,30").arg(int(Qt::ShiftModifier))});
}

TEST_F(WatchTest, ASecondHolderOfTheLockIsToldItCannotOverrideOnceAndDoesNotWatch) {
    TWatch& first = MakeWatch();
    first.WatchStart(1);
    ASSERT_TRUE(first.Running());
    TWatch& second = MakeWatch();
    second.WatchStart(1);
    // The refused start of kind 1 gave both messages already; this second start must add none, so
    // the list below stays at two.
    second.WatchStart(2);
    const QStringList expected = {"Another instance already uses watchdll.dll.\r\nOverriding it.",
                                  "Unable to override.\r\nSystem watching is disabled."};
    EXPECT_EQ(messages_, expected);
    EXPECT_FALSE(second.Running());
    EXPECT_TRUE(second.Failed());
    EXPECT_TRUE(first.Running());
    // Once the first lets go, a new watch takes the lock.
    first.WatchStop(1);
    TWatch& third = MakeWatch();
    third.WatchStart(2);
    EXPECT_TRUE(third.Running());
    EXPECT_EQ(messages_.size(), 2);
}

TEST_F(WatchTest, ADisplayThatCannotBeWatchedSaysSoOnceAndNothingRuns) {
    // XInput2 sends its events through the Generic Event Extension, so this server can be reached
    // but cannot report input. The other display, ":9876", has no server at all.
    testing::XvfbServer withoutXInput2(320, 200, {"-extension", "Generic Event Extension"});
    ASSERT_TRUE(withoutXInput2.Running());
    for (const std::string& display : {withoutXInput2.Display(), std::string(":9876")}) {
        // Cleared for each display, so the count of one below is for this watch alone. The failed
        // watch of the first round still exists in the second, so it must not have kept the lock,
        // or the message would speak of another instance.
        messages_.clear();
        TWatch& watch = MakeWatch(display);
        watch.WatchStart(0);
        watch.WatchStart(1);
        watch.WatchStop(0);
        EXPECT_FALSE(watch.Running());
        EXPECT_TRUE(watch.Failed());
        ASSERT_EQ(messages_.size(), 1) << display;
        EXPECT_TRUE(messages_[0].startsWith("Recording cannot watch")) << display;
        EXPECT_TRUE(messages_[0].endsWith("System watching is disabled.")) << display;
    }
}

// Events handed to the watch's sink from another thread, as the watcher does.
void DeliverFromAnotherThread(TWatch& watch, const std::vector<TWatchEvent>& events) {
    // The GUI thread is blocked in join() until the last event is handed over, so the signals can
    // reach it only later, when a test runs the event loop in WaitFor().
    std::thread([&] {
        for (const TWatchEvent& event : events)
            watch.Sink().Deliver(event);
    }).join();
}

// Only an activation that repeats the title of the one just before it is dropped. "Invoice" twice
// in a row gives one line, but after "Other" it is reported again. With repeated events on, the
// same nine events give nine lines.
TEST_F(WatchTest, WindowEventsBecomeTheirSignalsAndRepeatedTitlesAreDropped) {
    struct {
        bool repeated;
        QStringList expected;
    } const cases[] = {
        {false,
         {"created", "shell 24 Invoice", "activated Invoice", "shell 279 ", "shell 71 Invoice",
          "activated Other", "activated Invoice", "destroyed"}},
        {true,
         {"created", "shell 24 Invoice", "activated Invoice", "activated Invoice", "shell 279 ",
          "shell 71 Invoice", "activated Other", "activated Invoice", "destroyed"}},
    };
    for (const auto& c : cases) {
        TWatch& watch = MakeWatch();
        watch.SetRepeatedEvents(c.repeated);
        SignalLog log(watch);
        DeliverFromAnotherThread(
            watch, {
                       TWindowWatchEvent{WindowCreated, 0, 7, "", 0},
                       TWindowWatchEvent{WindowShell, ShellWindowShown, 7, "Invoice", 0},
                       TWindowWatchEvent{WindowActivated, 0, 7, "Invoice", 0},
                       TWindowWatchEvent{WindowActivated, 0, 7, "Invoice", 0},
                       TWindowWatchEvent{WindowShell, ShellMenuShown, 8, "", 0},
                       TWindowWatchEvent{WindowShell, ShellWindowMoved, 7, "Invoice", 0},
                       TWindowWatchEvent{WindowActivated, 0, 9, "Other", 0},
                       TWindowWatchEvent{WindowActivated, 0, 7, "Invoice", 0},
                       TWindowWatchEvent{WindowDestroyed, 0, 8, "", 0},
                   });
        EXPECT_TRUE(log.WaitFor("destroyed"));
        EXPECT_EQ(log.Lines(), c.expected) << c.repeated;
    }
}

TEST_F(WatchTest, OwnWindowsAreReportedOnlyWhenAskedFor) {
    // The last field of a window event is the process that owns the window. Any other number will
    // do for a foreign one, hence own + 1 below.
    const int own = static_cast<int>(QCoreApplication::applicationPid());
    for (const bool notifyOwn : {false, true}) {
        TWatch& watch = MakeWatch();
        watch.SetNotifyOwnEvents(notifyOwn);
        SignalLog log(watch);
        DeliverFromAnotherThread(
            watch, {
                       TWindowWatchEvent{WindowShell, ShellWindowShown, 5, "Mine", own},
                       TWindowWatchEvent{WindowShell, ShellWindowShown, 6, "Theirs", own + 1},
                   });
        // "Theirs" is handed over after "Mine", so once it is logged a missing "Mine" was left out
        // and is not merely late.
        ASSERT_TRUE(log.WaitFor("shell 24 Theirs"));
        EXPECT_EQ(log.Lines().contains("shell 24 Mine"), notifyOwn);
    }
}

TEST_F(WatchTest, MouseMessagesMapOntoButtonsAndUnknownOnesAreLeftUps) {
    TWatch& watch = MakeWatch();
    SignalLog log(watch);
    // A double click counts as another press, so it gives "down 1". The middle button has Qt's
    // value 4. The code 0x20A matches none of the named messages and comes out as "up 1", the
    // release of the left button.
    DeliverFromAnotherThread(watch, {
                                        TMouseWatchEvent{MouseMove, 1, 2, ModifierShift},
                                        TMouseWatchEvent{MouseLeftDouble, 1, 2, 0},
                                        TMouseWatchEvent{MouseRightDown, 1, 2, ModifierControl},
                                        TMouseWatchEvent{MouseMiddleUp, 1, 2, 0},
                                        TMouseWatchEvent{0x20A, 1, 2, 0},
                                    });
    ASSERT_TRUE(log.WaitFor("up 1 0 1,2"));
    const QStringList expected = {"move 1,2", "down 1 0 1,2",
                                  QString("down 2 %1 1,2").arg(int(Qt::ControlModifier)),
                                  "up 4 0 1,2", "up 1 0 1,2"};
    EXPECT_EQ(log.Lines(), expected);
}

TEST_F(WatchTest, ActivatingAWindowOfAnotherProgramGivesItsTitle) {
    // xdotool asks the window manager to activate a window, so without a running manager the
    // command below would have no effect.
    testing::WindowManager manager(Display());
    ASSERT_TRUE(manager.Running());
    testing::TestWindows windows(Display());
    const auto first = windows.MakeManaged("Ledger");
    ASSERT_TRUE(first && windows.MakeManaged("Notes"));
    TWatch& watch = MakeWatch();
    SignalLog log(watch);
    watch.WatchStart(2);
    // With --sync the command returns only once the window is active, so the wait below is for the
    // watch and not for the manager.
    ASSERT_TRUE(testing::Xdotool(Display(), "windowactivate --sync " + std::to_string(*first)));
    EXPECT_TRUE(log.WaitFor("activated Ledger"));
    watch.WatchStop(2);
    EXPECT_FALSE(watch.Running());
}

}  // namespace
}  // namespace vidlomar
