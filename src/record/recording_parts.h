#pragma once
// What a recording session works with, each behind a small interface: the
// main window (TRecordingHost), the capture area window, the system watcher
// and the engine's capture operations (made by TRecordingParts). The program
// hands the X11 ones and the real window; tests hand fakes.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

namespace vidlomar {

class TRecordingSession;

// The preferences a recording reads; the host owns and saves them.
struct TRecordingPreferences {
    bool AutoCapture = true;
    bool KeystrokeCapture = true;
    bool CameraSounds = true;
    bool MouseSounds = true;
    bool HideCapture = false;
    bool ResizeRepos = true;
    int xSize = 640;
    int ySize = 480;
};

// The recording set-up page's answer.
struct TRecordingSetup {
    enum class TKind { ProgramWindow, Custom, FullScreen, PocketPc };
    TKind kind = TKind::Custom;
    QRect windowRect;  // ProgramWindow: the chosen window, screen pixels
    // Frames into the open project: after the current frame, else appended.
    bool insertAfterCurrent = false;
};

// The engine's capture operations (TFrameCapture in the program). Screen
// pixels; the errors of a capture are typed exceptions.
class TRecordingCapture {
  public:
    virtual ~TRecordingCapture() = default;
    virtual void SetCaptureRect(int width, int height, int top, int left) = 0;
    virtual void MoveCapture(int left, int top) = 0;
    virtual void SetMousePosition(int x, int y) = 0;
    // clickKind: 0 a single click, 1 none.
    virtual void CaptureFullFrame(int clickKind) = 0;
    virtual void CaptureKeystroke() = 0;
    virtual void FinishRecording() = 0;
    virtual int FrameCount() const = 0;
};

// The capture area window (TInvisibleForm in the program). Its Start, Cancel
// and move reach the session's StartClicked, CancelClicked and CaptureMoved.
class TCaptureWindow {
  public:
    virtual ~TCaptureWindow() = default;
    virtual void SetGeometryPx(int left, int top, int width, int height) = 0;
    virtual void HideAdjusting() = 0;
    virtual void HideFrameLines() = 0;
    virtual void OpenCustomSize() = 0;
    // The instruction panel is visible.
    virtual bool Adjusting() const = 0;
    virtual void SetAutoCapture(bool on) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetTopmost(bool on) = 0;
};

// The system watcher (TWatch in the program). Its events reach the session's
// MouseDown, MouseMove, KeyNative and ShellEvent, in order, on the GUI thread.
class TRecordingWatch {
  public:
    virtual ~TRecordingWatch() = default;
    virtual bool Running() const = 0;
    // Kinds: 0 mouse, 1 keyboard, 2 windows.
    virtual void WatchStart(int kind) = 0;
    virtual void WatchStop(int kind) = 0;
};

// Makes the platform's parts for a session.
class TRecordingParts {
  public:
    virtual ~TRecordingParts() = default;
    // Empty when recording can work here; else the message that says why not
    // (no X server, Wayland, no XInput2).
    virtual QString Unavailable() = 0;
    virtual std::unique_ptr<TRecordingWatch> MakeWatch(TRecordingSession& session) = 0;
    virtual std::unique_ptr<TCaptureWindow> MakeCaptureWindow(TRecordingSession& session) = 0;
    // Over the engine's frames table and frame files; throws on failure.
    virtual std::unique_ptr<TRecordingCapture> MakeCapture() = 0;
    // The number of top-level windows on the desktop now, `shownWindow` (a
    // window the watcher saw shown, 0 for none) among them while it is shown,
    // even when the window manager does not list it yet.
    virtual int TopLevelWindowCount(quintptr shownWindow) = 0;
};

// What the recording asks of the main window.
class TRecordingHost {
  public:
    virtual ~TRecordingHost() = default;
    virtual TRecordingPreferences Preferences() = 0;
    // Stores (and saves) the size of a new movie.
    virtual void StoreCaptureSize(int widthPx, int heightPx) = 0;
    // The capture position kept for the next recording; (-1, -1) for none.
    virtual QPoint RememberedCapturePosition() = 0;
    virtual void RememberCapturePosition(QPoint position) = 0;

    virtual bool ProjectHasFrames() = 0;
    // The picture size of frame 1 of the open project; none when unknown.
    virtual std::optional<QSize> FirstFramePictureSize() = 0;
    // The save-changes question; false on Cancel.
    virtual bool AskToSaveChanges() = 0;
    // Empties the open project (no question) and shows the project list.
    virtual void CloseProject() = 0;
    // The set-up page of the options dialog; none on Cancel.
    virtual std::optional<TRecordingSetup> AskSetup(bool newMovie) = 0;
    // A new movie: the engine's new-project defaults for the picture width,
    // a new data folder, the name ("untitled" unless a host program named
    // it), no description, thumbnails or project file.
    virtual void StartNewProject(int pictureWidthPx) = 0;
    // Start pressed in the capture window: the new-project defaults for the
    // picture width, the data folder kept.
    virtual void ApplyNewRecordingDefaults(int pictureWidthPx) = 0;
    // Frames into the open project: the insertion point and table position.
    virtual void PrepareInsertion(bool afterCurrentFrame) = 0;
    virtual void MarkModified() = 0;
    virtual void MarkSaved() = 0;
    virtual void CompleteRebuild() = 0;

    virtual void HideMainWindow() = 0;
    virtual void ShowMainWindow() = 0;
    virtual void BringToFront() = 0;
    virtual void ShowFrameList() = 0;
    virtual void ShowProgress(const QString& heading, const QString& caption) = 0;
    virtual void CloseProgress() = 0;
    virtual void ShowMessage(const QString& text) = 0;
    virtual bool AskYesNo(const QString& text) = 0;
    // After the engine finished: the frame commands, the mouse positions
    // clamped (with frames) and the window caption.
    virtual void RecordingFinished(bool hasFrames) = 0;
};

}  // namespace vidlomar
