/*
 * Drives a recording from the set-up question to the Ended signal. StartRecording works out the
 * area and makes the parts, BeginCapturing starts the watcher, and the event handlers filter what
 * it reports into TakeFrame, which waits and then calls CaptureNow. EndRecording takes the parts
 * down again. A live captureWindow_ is what counts as recording. Because the waits run a nested
 * event loop, one handler can be entered while another is still on the stack; busy_, paused_, the
 * tray's tag and its picture decide what such a call may do.
 */
#include "recording_session.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "recording_sounds.h"
#include "recording_tray.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

// Virtual-key codes the triggers test.
constexpr int kKeyTab = 9;
constexpr int kKeyReturn = 13;
constexpr int kKeyShift = 16;
constexpr int kKeyAlt = 18;
constexpr int kKeyPause = 19;
constexpr int kKeyPageUp = 33;
constexpr int kKeyPageDown = 34;
constexpr int kKeyHome = 36;
constexpr int kKeyPrint = 44;

constexpr int kClickDelayMs = 210;
constexpr int kKeyDelayMs = 10;
constexpr uint32_t kWindowMoveQuietMs = 5000;
constexpr uint32_t kWindowCaptureGapMs = 750;
constexpr int kPocketPcWidthPx = 230;
constexpr int kPocketPcHeightPx = 250;
// A click on the panel at the screen's bottom (the task bar) asks to end.
constexpr int kBottomEdgePx = 20;

QRect ScreenRect() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry() : QRect(0, 0, 640, 480);
}

// The timer starts at the first call. The cast wraps after about 49 days, which is harmless to the
// elapsed times as long as they are taken as unsigned differences.
uint32_t SteadyTick() {
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<uint32_t>(started.elapsed());
}

}  // namespace

TRecordingSession::TRecordingSession(TRecordingHost& host, TRecordingParts& parts,
                                     TRecordingTray& tray, TRecordingSounds& sounds,
                                     QObject* parent)
    : QObject(parent),
      host_(host),
      parts_(parts),
      tray_(tray),
      sounds_(sounds),
      clock_(SteadyTick) {
    // A tray click finishes the recording and keeps its frames; it does not cancel.
    connect(&tray_, &TRecordingTray::Clicked, this, [this] {
        if (Recording())
            EndRecording(false);
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    ApplicationActivated();
            });
}

TRecordingSession::~TRecordingSession() = default;

// Other handlers can run before this returns, EndRecording among them, so callers must test the
// members again afterwards. A negative time counts as 0.
void TRecordingSession::WaitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(std::max(0, ms), &loop, &QEventLoop::quit);
    loop.exec();
}

// Frames go into the open project only when wantNew is set, that project has frames and askFirst
// is false; otherwise newMovie stays true. Each false return leaves Recording() false.
bool TRecordingSession::StartRecording(bool wantNew, bool askFirst) {
    if (Recording())
        return false;
    const QString unavailable = parts_.Unavailable();
    if (!unavailable.isEmpty()) {
        host_.ShowMessage(unavailable);
        return false;
    }
    windowCount_ = -1;
    tray_.SetTag(0);
    bool newMovie = true;
    if (wantNew && host_.ProjectHasFrames()) {
        if (askFirst) {
            if (!host_.AskToSaveChanges())
                return false;
            host_.CloseProject();
        } else {
            newMovie = false;
        }
    }
    if (newMovie && !host_.AskToSaveChanges())
        return false;

    const std::optional<TRecordingSetup> setup = host_.AskSetup(newMovie);
    if (!setup)
        return false;
    // A copy for the whole recording: BeginCapturing and EndRecording must see the same
    // AutoCapture value to start and stop the same watcher kinds.
    preferences_ = host_.Preferences();
    const QRect screen = ScreenRect();
    int widthPx = preferences_.xSize;
    int heightPx = preferences_.ySize;
    bool custom = false;
    bool adjusting = false;
    if (newMovie) {
        switch (setup->kind) {
            case TRecordingSetup::TKind::FullScreen:
                widthPx = screen.width();
                heightPx = screen.height();
                break;
            case TRecordingSetup::TKind::PocketPc:
                widthPx = kPocketPcWidthPx;
                heightPx = kPocketPcHeightPx;
                break;
            case TRecordingSetup::TKind::Custom:
                custom = true;
                // Keeps a custom area smaller than the screen, so that it gets the framed window
                // below. On a 1920 by 1080 screen a stored 1920 by 1080 becomes 1820 by 1030.
                if (widthPx >= screen.width())
                    widthPx = screen.width() - 100;
                if (heightPx >= screen.height())
                    heightPx = screen.height() - 50;
                break;
            case TRecordingSetup::TKind::ProgramWindow: {
                // Only the part on the screen is recorded. On a screen that starts at 0, a window
                // 800 wide at x = -50 gives x = 0 and width 750. The corner is remembered so that
                // the placement below finds it.
                const QRect window = setup->windowRect & screen;
                widthPx = window.width();
                heightPx = window.height();
                host_.RememberCapturePosition(window.topLeft());
                break;
            }
        }
        host_.StoreCaptureSize(widthPx, heightPx);
        adjusting = preferences_.ResizeRepos;
        host_.CloseProject();
    } else {
        // When the first picture's size is unknown, the size from the preferences stays.
        if (const std::optional<QSize> size = host_.FirstFramePictureSize()) {
            widthPx = size->width();
            heightPx = size->height();
        }
        host_.CompleteRebuild();
    }

    host_.HideMainWindow();
    // A window that lies off the screen leaves an empty intersection, which becomes 1 by 1 here.
    widthPx = std::clamp(widthPx, 1, screen.width());
    heightPx = std::clamp(heightPx, 1, screen.height());
    try {
        captureWindow_ = parts_.MakeCaptureWindow(*this);
        QPoint origin = screen.topLeft();
        // Both sides must be smaller than the screen for a framed window. An area as wide as the
        // screen but lower takes the other branch, and its capture starts at the screen's top left
        // corner.
        if (widthPx < screen.width() && heightPx < screen.height()) {
            if (!adjusting)
                captureWindow_->HideAdjusting();
            const QPoint remembered = host_.RememberedCapturePosition();
            QPoint corner;
            if (remembered == QPoint(-1, -1)) {
                // The window is 2 pixels larger than the picture on each side. For 640 by 480 on a
                // 1920 by 1080 screen the corner is (638, 298), the window 644 by 484 and the
                // picture's origin (640, 300).
                corner = QPoint(screen.width() / 2 - widthPx / 2 - 2,
                                screen.height() / 2 - heightPx / 2 - 2);
            } else {
                corner = remembered - QPoint(2, 2);
            }
            captureWindow_->SetGeometryPx(corner.x(), corner.y(), widthPx + 4, heightPx + 4);
            if (custom && adjusting)
                captureWindow_->OpenCustomSize();
            origin = corner + QPoint(2, 2);
        } else {
            captureWindow_->SetGeometryPx(screen.left(), screen.top(), screen.width(),
                                          screen.height());
            captureWindow_->HideFrameLines();
            captureWindow_->HideAdjusting();
            adjusting = false;
        }
        captureWindow_->SetAutoCapture(preferences_.AutoCapture);
        captureWindow_->Show();

        SetPicture(static_cast<int>(TTrayPicture::Recording));
        tray_.ShowStartHint();
        tray_.Show();
        // capture_ is still null here, so mouse, key and window events delivered now take no
        // frame.
        QCoreApplication::processEvents();

        capture_ = parts_.MakeCapture();
        if (newMovie)
            host_.StartNewProject(widthPx);
        // The interface takes top before left, hence y before x.
        capture_->SetCaptureRect(widthPx, heightPx, origin.y(), origin.x());
    } catch (const std::exception& error) {
        // Nothing recorded yet: back to where the user was.
        capture_.reset();
        // Recording() tests this pointer, so a later StartRecording would be refused if it stayed.
        captureWindow_.reset();
        tray_.Hide();
        host_.ShowMainWindow();
        host_.ShowMessage(QString::fromUtf8(error.what()));
        return false;
    }
    host_.MarkModified();
    if (!newMovie)
        host_.PrepareInsertion(setup->insertAfterCurrent);
    newMovie_ = newMovie;
    paused_ = false;
    busy_ = false;
    host_.ShowFrameList();
    BeginCapturing(adjusting ? 0 : 1);
    return true;
}

// Modes 0 and 1 do the same here. Mode 2 also takes over captureRect, which the other modes
// ignore. The watcher is made once and kept for later recordings, and the Running test keeps a
// second call, from StartClicked, from starting it twice.
void TRecordingSession::BeginCapturing(int mode, QRect captureRect) {
    if (!watch_)
        watch_ = parts_.MakeWatch(*this);
    if (watch_ && !watch_->Running()) {
        watch_->WatchStart(1);
        watch_->WatchStart(2);
        if (preferences_.AutoCapture)
            watch_->WatchStart(0);
    }
    if (mode == 2 && captureWindow_ && capture_) {
        if (preferences_.HideCapture)
            captureWindow_->Hide();
        host_.ApplyNewRecordingDefaults(captureRect.width());
        capture_->SetCaptureRect(captureRect.width(), captureRect.height(), captureRect.top(),
                                 captureRect.left());
        host_.StoreCaptureSize(captureRect.width(), captureRect.height());
    }
    // Starting both marks at the present keeps window events right after the start from giving
    // frames: none in the first 750 ms.
    lastWindowEventMark_ = Now();
    lastWindowCapture_ = Now();
}

void TRecordingSession::MouseDown(int x, int y) {
    // A click on the tray's stand-in window ends the recording; it is no frame.
    if (!capture_ || busy_ || paused_ || tray_.Covers(QPoint(x, y)))
        return;
    if (preferences_.AutoCapture)
        TakeFrame(0, kClickDelayMs, true);
    // TakeFrame lets events run, so the recording may have ended and capture_ may be gone by now.
    if (capture_)
        capture_->SetMousePosition(x, y);
}

// The position is followed while paused or busy too.
void TRecordingSession::MouseMove(int x, int y) {
    if (capture_)
        capture_->SetMousePosition(x, y);
}

// Only events with keyData of 0 or below count. busy_ is set before TakeFrame waits, so clicks,
// keys and window events that arrive during the wait are dropped.
void TRecordingSession::KeyNative(int key, int keyData) {
    if (!capture_ || keyData > 0 || busy_)
        return;
    busy_ = true;
    // Pause switches both ways, Print only out of a pause. Print then goes on to the test below
    // and takes a full frame with the same key press.
    if (key == kKeyPause || (key == kKeyPrint && paused_)) {
        paused_ = !paused_;
        SetPicture(static_cast<int>(paused_ ? TTrayPicture::Paused : TTrayPicture::Recording));
    }
    if (!paused_) {
        if (key == kKeyTab || key == kKeyReturn || key == kKeyHome || key == kKeyPrint) {
            TakeFrame(0, kKeyDelayMs, false);
        } else if ((key >= kKeyShift && key <= kKeyAlt) || key == kKeyPageUp ||
                   key == kKeyPageDown) {
            // Modifiers and paging change nothing worth a picture.
        } else if (preferences_.KeystrokeCapture) {
            TakeFrame(1, kKeyDelayMs, false);
        }
    }
    // Needed for the paths that never reach CaptureNow, which clears the flag itself.
    busy_ = false;
}

void TRecordingSession::ShellEvent(quintptr window, int message) {
    // Events that arrive while a capture runs, or while paused, are dropped.
    // The tray's stand-in moves itself to fit each new frame count; the tray
    // icon it stands for is no window of the desktop.
    if (!capture_ || busy_ || paused_ || tray_.IsStandIn(window))
        return;
    bool counts = false;
    switch (message) {
        case 71:
            if (static_cast<uint32_t>(Now() - lastWindowEventMark_) > kWindowMoveQuietMs) {
                counts = true;
                lastWindowEventMark_ = Now() + 1000;
            }
            break;
        case 24: {
            // A rise or a fall counts, an equal number does not: 5 then 6 counts, 6 then 6 does
            // not. The start value -1 makes the first such event of a recording count.
            const int count = parts_.TopLevelWindowCount(window);
            counts = count != windowCount_;
            windowCount_ = count;
            break;
        }
        case 278:
        case 279:
        case 531:
        case 533:
            counts = true;
            break;
        default:
            break;
    }
    // All kinds of window event share this gap, so a burst of them gives one frame.
    if (counts && preferences_.AutoCapture &&
        static_cast<uint32_t>(Now() - lastWindowCapture_) > kWindowCaptureGapMs) {
        TakeFrame(0, kClickDelayMs, true);
        // Taken after the capture, so the gap runs from its end and leaves out the 210 ms wait.
        lastWindowCapture_ = Now();
    }
}

// Captures after a delay that lets the screen catch up with events. Tag 1 means a capture is
// waiting; a call that finds it only refreshes the tray's frame count.
void TRecordingSession::TakeFrame(int kind, int delayMs, bool clicked) {
    clickFlag_ = clicked;
    if (tray_.Picture() == TTrayPicture::Finishing)
        return;
    // A second delayed capture while one waits is dropped.
    if (tray_.Tag() != 1) {
        tray_.SetTag(1);
        WaitMs(delayMs);
        CaptureNow(kind);
        // When the recording ended during the wait, the tag belongs to EndRecording, which sets it
        // back itself.
        if (Recording())
            tray_.SetTag(0);
    }
    if (capture_)
        tray_.ShowFrameCount(capture_->FrameCount());
}

// The tests come after TakeFrame's wait, so they see the state at the moment of capture. No frame
// is taken while the instruction panel shows.
void TRecordingSession::CaptureNow(int kind) {
    if (!captureWindow_ || !capture_ || captureWindow_->Adjusting() || paused_)
        return;
    busy_ = true;
    SetPicture(static_cast<int>(TTrayPicture::Capturing));
    try {
        if (kind == 0) {
            if (preferences_.CameraSounds)
                sounds_.Play(TRecordingSound::Camera);
            // A true flag gives click kind 0, a single click; a false one gives 1, none.
            capture_->CaptureFullFrame(clickFlag_ ? 0 : 1);
        } else {
            if (preferences_.MouseSounds)
                sounds_.Play(TRecordingSound::Click);
            capture_->CaptureKeystroke();
        }
    } catch (const std::exception& error) {
        // The frames before it are kept; the user decides whether to go on.
        busy_ = false;
        // Set before the message, so that events arriving while it is open take no frame. The
        // Pause or Print key resumes.
        paused_ = true;
        SetPicture(static_cast<int>(TTrayPicture::Paused));
        host_.ShowMessage(Text("RecordingCaptureFailed") + "\n" + QString::fromUtf8(error.what()));
        return;
    }
    busy_ = false;
    // Replaces only the Capturing picture; a Paused or Finishing one set meanwhile stays.
    if (tray_.Picture() == TTrayPicture::Capturing)
        SetPicture(static_cast<int>(TTrayPicture::Recording));
}

// The Finishing picture marks the teardown and turns away a second call.
void TRecordingSession::EndRecording(bool cancel) {
    if (tray_.Picture() == TTrayPicture::Finishing || !Recording())
        return;
    SetPicture(static_cast<int>(TTrayPicture::Paused));
    sounds_.Play(TRecordingSound::Click);
    // Gives a running capture up to a second to end. The limit matters when this call came from
    // the wait inside KeyNative: that method is further down the stack and cannot clear busy_
    // until this one returns.
    const QDeadlineTimer deadline(1000);
    while (busy_ && !deadline.hasExpired())
        WaitMs(10);
    SetPicture(static_cast<int>(TTrayPicture::Finishing));

    captureWindow_->SetTopmost(false);
    if (watch_) {
        watch_->WatchStop(1);
        watch_->WatchStop(2);
        if (preferences_.AutoCapture)
            watch_->WatchStop(0);
    }
    tray_.Hide();
    tray_.SetTag(1);
    if (!cancel) {
        host_.ShowProgress(Text("BuildPleaseWait"), Text("RecordingFinishCaption"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Recording() is false from here on.
    captureWindow_.reset();
    host_.ShowMainWindow();

    if (cancel) {
        // A cancel never calls FinishRecording. The picture must leave Finishing before Ended is
        // emitted, since TakeFrame and EndRecording refuse to work under it.
        capture_.reset();
        host_.MarkSaved();
        host_.CloseProject();
        tray_.SetTag(0);
        SetPicture(static_cast<int>(TTrayPicture::Recording));
        emit Ended(true, 0);
        return;
    }
    int frames = 0;
    // A failure here is shown, but the steps below still run, so the progress window and wait
    // cursor do not stay behind.
    try {
        capture_->FinishRecording();
        frames = capture_->FrameCount();
    } catch (const std::exception& error) {
        host_.ShowMessage(QString::fromUtf8(error.what()));
    }
    capture_.reset();
    // Asks about the whole project: an open project that already had frames has some even when
    // this recording added none.
    const bool hasFrames = host_.ProjectHasFrames();
    host_.RecordingFinished(hasFrames);
    if (!hasFrames) {
        host_.CloseProgress();
        host_.ShowMessage(Text("RecordingNoFrames"));
    }
    tray_.SetTag(0);
    // Matches the setOverrideCursor above, which a cancel skips; the two must stay paired.
    QApplication::restoreOverrideCursor();
    host_.CloseProgress();
    SetPicture(static_cast<int>(TTrayPicture::Recording));
    host_.BringToFront();
    host_.ShowFrameList();
    if (!hasFrames) {
        host_.MarkSaved();
        host_.CloseProject();
    }
    emit Ended(false, frames);
}

void TRecordingSession::StartClicked(QRect captureRect) {
    BeginCapturing(2, captureRect);
}

void TRecordingSession::CancelClicked() {
    // EndRecording destroys the capture window that reported the click, so the delay lets that
    // window's handler return first.
    QTimer::singleShot(10, this, [this] { EndRecording(true); });
}

// The origin is the picture's corner, without the 2 pixel frame; StartRecording subtracts the
// frame when it uses the remembered position.
void TRecordingSession::CaptureMoved(QPoint origin) {
    if (capture_)
        capture_->MoveCapture(origin.x(), origin.y());
    host_.RememberCapturePosition(origin);
}

void TRecordingSession::ApplicationActivated() {
    if (!Recording() || captureWindow_->Adjusting() || tray_.Picture() == TTrayPicture::Finishing) {
        return;
    }
    const QRect screen = ScreenRect();
    // On a screen 1080 high that starts at 0, the question comes only with the cursor at y = 1060
    // or below that on the screen.
    if (QCursor::pos().y() < screen.y() + screen.height() - kBottomEdgePx)
        return;
    if (host_.AskYesNo(Text("RecordingEndQuestion")))
        EndRecording(false);
}

void TRecordingSession::SetPicture(int picture) {
    tray_.SetPicture(static_cast<TTrayPicture>(picture));
}

}  // namespace vidlomar
