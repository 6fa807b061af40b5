#pragma once
// The main window: a shell that owns the preferences, the per-user settings
// and the long-lived objects, and wires the controllers together. Subject
// logic lives in the controllers, not here.

#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "command_line/command_line.h"
#include "editing/object_properties.h"
#include "frames/frames.h"
#include "hooks/exception_hook.h"
#include "main_window/main_window_ui.h"
#include "main_window/object_commands_controller.h"
#include "preferences/preferences_file.h"
#include "preferences/sodium_secret_protector.h"
#include "records.h"
#include "settings/user_registry.h"

namespace vidlomar {

class TCanvasController;
class TCaptionTextsController;
class TObjectCommandsController;
class TCaptureEngine;
class TEditHistory;
class TFrameFiles;
class TBandwidthController;
class TExportController;
class TFrameAudioController;
class TMultiExportController;
class TFrameTimingController;
class TMovieBuildController;
class TMovieImportController;
class TOptionsController;
class TPreviewController;
class TFrameListController;
class THintHook;
class TKeyMessageHook;
class TMainWindowCommandHost;
class TProjectCommands;
class TWindowBuildSide;
class TWindowCommandSide;
class TWindowProjectUi;
class TProjectListController;
class TRecentProjectsMenu;
class TRecordingController;
class TStartupController;
class TToolbarLayoutController;

class TMainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit TMainWindow(TCommandLine& commandLine, QWidget* parent = nullptr);
    ~TMainWindow() override;

    void ShowAtStart();
    void HandleException(const std::string& message);
    // Limits the window to what a host-driven run may do.
    void RestrictWindow();
    // Closes the window and ends the program, shown or not.
    void CloseProgram();
    // Saves the preferences; false (with the error shown when `report`) on failure.
    bool SavePreferences(bool report = true);
    void ShowPanel(const QString& heading, const QString& text = {});

    TProjectListController& ProjectList() { return *projectList_; }
    TOptionsController& OptionsPages() { return *optionsCommands_; }
    TMovieBuildController& Builds() { return *builds_; }
    TExportController& Exports() { return *exports_; }
    TMultiExportController& MultiExport() { return *multiExport_; }
    TRecordingController& Recording() { return *recording_; }
    TCanvasController& Canvas() { return *canvas_; }
    TFrameListController& FrameList() { return *frameList_; }
    // File › Import: another movie's frames or objects, a presentation's pages.
    TMovieImportController& MovieImport() { return *movieImport_; }
    TPreviewController& Preview() { return *preview_; }
    TCaptionTextsController& CaptionTexts() { return *captionTexts_; }
    TBandwidthController& Bandwidth() { return *bandwidth_; }
    TCaptureEngine* Engine() { return engine_.get(); }
    TFrames& FramesTable() { return frames_; }
    TObjectCommandsController& Objects() { return *objects_; }
    // Undo and redo of the open project's edits.
    TEditHistory& History() { return *history_; }
    TProjectCommands& Commands() { return *commands_; }
    TFrameTimingController& Timing() { return *timing_; }
    TFrameAudioController& FrameAudio() { return *frameAudio_; }
    TToolbarLayoutController& Toolbars() { return *toolbars_; }
    // The window's side of the command line.
    TCommandLineHost& CommandHost();
    // A host program drives this run from the command line.
    bool CommandLineRun() const { return !commandLine_.Parameters().Mode.empty(); }
    // Opens a project file of the list; false when it was not opened.
    bool OpenProject(const QString& projectFile);
    // Back to the start page after the project was closed.
    void ShowProjectPage();
    const TMainWindowUi& Ui() const { return ui_; }
    QString ProductName() const { return productName_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void LoadPreferences();
    void ApplyPreferences();
    void ConnectCommands();
    void ConnectProjectList();
    void EnableProjectCommands(bool projectOpen);
    THighlightDefaults HighlightDefaults() const;
    // The properties page of object `name` on the options dialog.
    TPropertiesResult ObjectProperties(const QString& name, bool newObject);
    // One user edit for the history; the function returned ends it,
    // recording it when its argument is true. Edits of one non-empty
    // `mergeKey` in a row are one step.
    std::function<void(bool)> BeginEdit(const QString& label, std::vector<int32_t> touchedFrameIds,
                                        int32_t keptPictureId, const QString& mergeKey = {});

    TCommandLine& commandLine_;
    TOptions options_;
    QString productName_;
    TUserRegistry registry_;
    TSodiumSecretProtector secrets_;
    TDateCodec dates_;
    TMainWindowUi ui_;
    // Opened when a project is created, recorded or opened.
    TFrames frames_;
    std::unique_ptr<TCaptureEngine> engine_;
    std::unique_ptr<TFrameFiles> frameFiles_;
    std::unique_ptr<TExceptionHook> exceptionHook_;
    std::unique_ptr<TWindowCommandSide> commandWindow_;
    std::unique_ptr<TWindowBuildSide> buildWindow_;
    std::unique_ptr<TMainWindowCommandHost> commandHost_;
    std::unique_ptr<TWindowProjectUi> projectUi_;
    std::unique_ptr<TProjectCommands> commands_;
    THintHook* hintHook_ = nullptr;
    TKeyMessageHook* keyHook_ = nullptr;
    TProjectListController* projectList_ = nullptr;
    TRecentProjectsMenu* recentMenu_ = nullptr;
    TStartupController* startup_ = nullptr;
    TMovieBuildController* builds_ = nullptr;
    TExportController* exports_ = nullptr;
    TMultiExportController* multiExport_ = nullptr;
    TRecordingController* recording_ = nullptr;
    TFrameListController* frameList_ = nullptr;
    TMovieImportController* movieImport_ = nullptr;
    TOptionsController* optionsCommands_ = nullptr;
    TCanvasController* canvas_ = nullptr;
    TObjectCommandsController* objects_ = nullptr;
    TEditHistory* history_ = nullptr;
    TFrameTimingController* timing_ = nullptr;
    TFrameAudioController* frameAudio_ = nullptr;
    TToolbarLayoutController* toolbars_ = nullptr;
    TPreviewController* preview_ = nullptr;
    TCaptionTextsController* captionTexts_ = nullptr;
    TBandwidthController* bandwidth_ = nullptr;
    bool closing_ = false;
    bool restricted_ = false;
};

}  // namespace vidlomar
