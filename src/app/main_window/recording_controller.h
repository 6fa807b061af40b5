#pragma once
// The main window's recording commands: New, record new frames, additional
// frames and the recording options, and the main window's side of a
// recording (TRecordingHost). It owns the recording session with its tray,
// sounds and platform parts; the window only hands it what it needs.

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "recording_parts.h"

class QMainWindow;
class QProgressDialog;

namespace vidlomar {

class TCaptureEngine;
class TFrameFiles;
class TFrames;
class TProjectCommands;
class TRecordingSession;
class TRecordingSounds;
class TRecordingTray;
struct TMainWindowUi;
struct TOptions;

class TRecordingController final : public QObject, public TRecordingHost {
    Q_OBJECT
  public:
    struct TWindowSide {
        QMainWindow* window = nullptr;
        const TMainWindowUi* ui = nullptr;
        TCaptureEngine* engine = nullptr;
        TFrames* frames = nullptr;
        TFrameFiles* frameFiles = nullptr;
        TProjectCommands* commands = nullptr;
        TOptions* options = nullptr;
        std::function<void()> savePreferences;
        // The window's caption for the open project.
        std::function<void()> refreshCaption;
        // The start page with the project list.
        std::function<void()> showProjectPage;
        // The options dialog at its capture options page; none on Cancel.
        std::function<std::optional<TRecordingSetup>(bool newMovie)> askSetup;
    };
    // `parts` null: the X11 ones.
    TRecordingController(TWindowSide side, std::unique_ptr<TRecordingParts> parts = {},
                         QObject* parent = nullptr);
    ~TRecordingController() override;

    // The commands.
    void newItemTriggered();
    void recordNewFramesItemTriggered();
    void additionalFramesItemTriggered();
    // "-N": a new movie, its project file and name given by the host
    // program (either may be empty); false when the set-up was cancelled.
    bool StartNewRecording(const std::string& projectFile, const std::string& movieName);

    TRecordingSession& Session() { return *session_; }
    TRecordingTray& Tray() { return *tray_; }
    bool Recording() const;

    // --- TRecordingHost ----------------------------------------------------
    TRecordingPreferences Preferences() override;
    void StoreCaptureSize(int widthPx, int heightPx) override;
    QPoint RememberedCapturePosition() override;
    void RememberCapturePosition(QPoint position) override;
    bool ProjectHasFrames() override;
    std::optional<QSize> FirstFramePictureSize() override;
    bool AskToSaveChanges() override;
    void CloseProject() override;
    std::optional<TRecordingSetup> AskSetup(bool newMovie) override;
    void StartNewProject(int pictureWidthPx) override;
    void ApplyNewRecordingDefaults(int pictureWidthPx) override;
    void PrepareInsertion(bool afterCurrentFrame) override;
    void MarkModified() override;
    void MarkSaved() override;
    void CompleteRebuild() override;
    void HideMainWindow() override;
    void ShowMainWindow() override;
    void BringToFront() override;
    void ShowFrameList() override;
    void ShowProgress(const QString& heading, const QString& caption) override;
    void CloseProgress() override;
    void ShowMessage(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    void RecordingFinished(bool hasFrames) override;

  signals:
    void RecordingEnded(bool cancelled, int frames);

  private:
    TWindowSide side_;
    std::unique_ptr<TRecordingParts> parts_;
    std::unique_ptr<TRecordingTray> tray_;
    std::unique_ptr<TRecordingSounds> sounds_;
    std::unique_ptr<TRecordingSession> session_;
    QProgressDialog* progress_ = nullptr;
    // "-N": the project file name and movie name the host program gave.
    std::string hostProjectFile_;
    std::string hostMovieName_;
};

}  // namespace vidlomar
