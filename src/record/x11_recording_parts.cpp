/*
 * Supplies a recording session with its watch, capture window and capture, built on one X
 * connection and one screen grabber that are kept between recordings. Unavailable normally comes
 * first, since it opens both; TopLevelWindowCount has no connection without it. The watch made
 * last is remembered, so that the capture window can pause it during a drag.
 */
#include "x11_recording_parts.h"

#include <QGuiApplication>

#include "capture/frame_capture.h"
#include "invisible_form_window.h"
#include "qt_x11.h"
#include "recording_session.h"
#include "strings/ui_text.h"
#include "watch.h"
#include "x11/x11_connection.h"
#include "x11/x11_desktop.h"
#include "x11/x11_screen_grabber.h"

namespace vidlomar {
namespace {

// Owns the TFrameCapture and passes the session's calls straight on to it.
class TCaptureAdapter final : public TRecordingCapture {
  public:
    TCaptureAdapter(TCaptureEngine& engine, TFrameFiles& files, TScreenSource& screen)
        : capture_(engine, files, screen) {}
    // Top comes before left here, but MoveCapture takes left first. All are plain ints, so a swap
    // would compile unnoticed.
    void SetCaptureRect(int width, int height, int top, int left) override {
        capture_.SetCaptureRect(width, height, top, left);
    }
    void MoveCapture(int left, int top) override { capture_.MoveCapture(left, top); }
    void SetMousePosition(int x, int y) override { capture_.SetMousePosition(x, y); }
    void CaptureFullFrame(int clickKind) override { capture_.CaptureFullFrame(clickKind); }
    void CaptureKeystroke() override { capture_.CaptureKeystroke(); }
    void FinishRecording() override { capture_.FinishRecording(); }
    int FrameCount() const override { return capture_.FrameCount(); }

  private:
    TFrameCapture capture_;
};

}  // namespace

class TX11RecordingParts::TWatchAdapter final : public TRecordingWatch {
  public:
    explicit TWatchAdapter(TRecordingSession& session) {
        watch_.SetNotifyOwnEvents(true);
        // The session is the context object of these connections, so Qt drops them when it is
        // destroyed and the lambdas no longer run with a dead reference.
        QObject::connect(
            &watch_, &TWatch::OnMouseDown, &session,
            [&session](int, Qt::KeyboardModifiers, int x, int y) { session.MouseDown(x, y); });
        QObject::connect(
            &watch_, &TWatch::OnMouseMove, &session,
            [&session](Qt::KeyboardModifiers, int x, int y) { session.MouseMove(x, y); });
        QObject::connect(&watch_, &TWatch::OnKeyNative, &session, &TRecordingSession::KeyNative);
        QObject::connect(&watch_, &TWatch::OnActivateShellWindow, &session,
                         [&session](quintptr window, int message, const QString&) {
                             session.ShellEvent(window, message);
                         });
    }
    bool Running() const override { return watch_.Running(); }
    void WatchStart(int kind) override { watch_.WatchStart(kind); }
    void WatchStop(int kind) override { watch_.WatchStop(kind); }

  private:
    TWatch watch_;
};

TX11RecordingParts::TX11RecordingParts(TCaptureEngine& engine, TFrameFiles& files)
    : engine_(engine), files_(files) {}

// Defined here because the unique_ptr members need the complete grabber and connection types,
// which the header only declares.
TX11RecordingParts::~TX11RecordingParts() = default;

// Returns an empty string when recording can start, otherwise the text to show the user.
QString TX11RecordingParts::Unavailable() {
    const QString wayland = qEnvironmentVariable("XDG_SESSION_TYPE");
    // Under XWayland the platform name is still "xcb", so the session's environment variables are
    // looked at as well.
    if (QGuiApplication::platformName() != "xcb" || wayland == "wayland" ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return Text("RecordingNeedsX11");
    }
    try {
        if (!desktop_)
            desktop_ = std::make_unique<TX11Connection>();
        if (!desktop_->HasExtension("XInputExtension"))
            return Text("RecordingNeedsX11");
        if (!grabber_)
            grabber_ = std::make_unique<TX11ScreenGrabber>();
    } catch (const TX11Error& error) {
        // A grabber that fails also drops the connection, so the next call starts again from the
        // beginning.
        desktop_.reset();
        return Text("RecordingNeedsX11") + "\n" + QString::fromUtf8(error.what());
    }
    return {};
}

std::unique_ptr<TRecordingWatch> TX11RecordingParts::MakeWatch(TRecordingSession& session) {
    auto watch = std::make_unique<TWatchAdapter>(session);
    // The caller owns the watch; this pointer only lets the capture window's callback reach it.
    watch_ = watch.get();
    return watch;
}

std::unique_ptr<TCaptureWindow> TX11RecordingParts::MakeCaptureWindow(TRecordingSession& session) {
    session_ = &session;
    // The set-up dialog and the hidden main window must be off the desktop
    // before its windows are counted, or the first window shown afterwards
    // would leave the count as it was and give no frame.
    SyncQtX11();
    // The drag of the capture window is not a click to capture.
    return std::make_unique<TInvisibleFormWindow>(session, [this](bool watching) {
        // The member is read when the callback runs, not when the window is made, so the watch may
        // also be made after the window.
        if (watch_ == nullptr)
            return;
        if (watching)
            watch_->WatchStart(0);
        else
            watch_->WatchStop(0);
    });
}

std::unique_ptr<TRecordingCapture> TX11RecordingParts::MakeCapture() {
    // Covers a call made before Unavailable has created the grabber.
    if (!grabber_)
        grabber_ = std::make_unique<TX11ScreenGrabber>();
    return std::make_unique<TCaptureAdapter>(engine_, files_, *grabber_);
}

int TX11RecordingParts::TopLevelWindowCount(quintptr shownWindow) {
    // -1 means the count is unknown, which a caller can tell apart from 0 windows.
    if (!desktop_)
        return -1;
    return static_cast<int>(
        TopLevelWindows(desktop_->Get(), desktop_->Root(), static_cast<xcb_window_t>(shownWindow))
            .size());
}

}  // namespace vidlomar
