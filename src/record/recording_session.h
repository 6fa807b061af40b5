#pragma once
// A recording: from the set-up question to the finished frames. It holds the
// recording's state (busy, the click flag, the window-event marks and count,
// pause), owns the capture area window, the watcher, the tray, the sounds and
// the capture operations, and decides on each watcher event whether a frame
// is captured and of which kind. Everything runs on the GUI thread; a delayed
// capture lets events run while it waits, which `busy` and the tray tag guard.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>
#include <memory>

#include "recording_parts.h"

namespace vidlomar {

class TRecordingSounds;
class TRecordingTray;

class TRecordingSession : public QObject {
    Q_OBJECT
  public:
    // A 32-bit millisecond tick count; differences are taken unsigned.
    using TClock = std::function<uint32_t()>;

    // `host`, `parts`, `tray` and `sounds` must outlive the session.
    TRecordingSession(TRecordingHost& host, TRecordingParts& parts, TRecordingTray& tray,
                      TRecordingSounds& sounds, QObject* parent = nullptr);
    ~TRecordingSession() override;

    // False when recording cannot start here or the set-up was cancelled.
    bool StartRecording(bool wantNew, bool askFirst);
    // 0 adjusting, 1 without adjusting, 2 Start pressed in the capture window.
    void BeginCapturing(int mode, QRect captureRect = {});
    // kind 0 a full frame, 1 a keystroke image.
    void TakeFrame(int kind, int delayMs, bool clicked);
    void EndRecording(bool cancel);
    // Lets pending events run until `ms` milliseconds have passed.
    static void WaitMs(int ms);

    bool Recording() const { return captureWindow_ != nullptr; }
    bool Paused() const { return paused_; }
    bool Busy() const { return busy_; }
    int WindowCount() const { return windowCount_; }
    void SetClock(TClock clock) { clock_ = std::move(clock); }

    // --- The watcher's events ---------------------------------------------
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void KeyNative(int key, int keyData);
    // `window`: the window the event is about, or the event's code.
    void ShellEvent(quintptr window, int message);
    // --- The capture area window's -----------------------------------------
    void StartClicked(QRect captureRect);
    void CancelClicked();
    void CaptureMoved(QPoint origin);
    // --- The program's own: it became the active application ----------------
    void ApplicationActivated();

  signals:
    // The recording ended (cancelled or finished); the main window shows again.
    void Ended(bool cancelled, int frames);

  private:
    void CaptureNow(int kind);
    bool TriggersAllowed() const;
    void SetPicture(int picture);
    uint32_t Now() const { return clock_(); }

    TRecordingHost& host_;
    TRecordingParts& parts_;
    TRecordingTray& tray_;
    TRecordingSounds& sounds_;
    TRecordingPreferences preferences_;
    std::unique_ptr<TRecordingWatch> watch_;
    std::unique_ptr<TCaptureWindow> captureWindow_;
    std::unique_ptr<TRecordingCapture> capture_;
    TClock clock_;

    bool busy_ = false;
    bool clickFlag_ = false;
    bool paused_ = false;
    bool newMovie_ = false;
    uint32_t lastWindowEventMark_ = 0;
    uint32_t lastWindowCapture_ = 0;
    int windowCount_ = -1;
};

}  // namespace vidlomar
