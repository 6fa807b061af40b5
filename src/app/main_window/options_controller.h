#pragma once
// The commands that open the options dialog's movie-level pages: about, movie
// information, movie start and end, playback controls, recording options, the
// recording's set-up (the capture options), the project's name when it is
// saved under a new name, and the export choice with the file options and FTP
// settings. Each makes the dialog for one use, fills
// its page from the open project or the preferences, and stores the page back
// on OK. The editor's key handling is off while the dialog is open.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "main_window/object_commands_controller.h"
#include "options/export_choice_page.h"
#include "options/file_options_page.h"
#include "recording_parts.h"

class QWidget;

namespace vidlomar {

class TCaptureEngine;
class TFProjectOptions;
struct TConfirmedCaption;
struct TObjectPageContext;
struct TOptions;

class TOptionsController : public QObject {
    Q_OBJECT
  public:
    struct Hooks {
        std::function<void()> projectModified;
        // The window caption shows the project's name again.
        std::function<void()> refreshCaption;
        std::function<void()> savePreferences;
        // Off (false) while the dialog is open.
        std::function<void(bool)> setEditorKeys;
        // A caption page was confirmed: the alignment to keep as LastAlignment
        // (0 left, 1 centre, 2 right) and, when not empty, the style new
        // captions take.
        std::function<void(int alignment, const QString& newCaptionStyle)> captionConfirmed;
    };
    // `window` parents the dialog; all arguments must outlive this object.
    TOptionsController(QWidget* window, TCaptureEngine& engine, TOptions& options, Hooks hooks,
                       QObject* parent = nullptr);

    void aboutExecute();
    void ProjectDetails1Execute();
    void MovieStartEndExecute();
    void PlaybackControlsExecute();
    void RecordingOptions1Execute();
    // Page 22, the capture options: what a new movie captures (`newMovie`),
    // or where frames recorded into the open project go. Nothing on Cancel.
    std::optional<TRecordingSetup> AskRecordingSetup(bool newMovie);
    // Page 0 with `name` and `description`; false on Cancel.
    bool AskProjectDetails(std::string& name, std::string& description);
    // Page 13: the chosen kind of export, nothing on Cancel.
    std::optional<TExportKind> ChooseExport();
    // Page 14: the export's file name and the "Export" preferences, starting
    // in the folder of the project's last export and with its export file
    // name (else the project file's name); the file name becomes the
    // project's ExportFileName. A projector's page has no page boxes. False
    // on Cancel.
    bool AskFileOptions(bool projector = false);
    // Page 14 for a SCORM package: the file name, the folder and the
    // project's SCORM options; OK stores them (name and options into the
    // project, the folder into the preferences). False on Cancel.
    bool AskScormOptions();
    // Page 8 asking how a picture larger than the frame fits: true for crop,
    // false for resize, nothing when the dialog was closed.
    std::optional<bool> AskCropOrResize();
    // Page 15: the "FTP" preferences and the uploaded file's name. False on Cancel.
    bool AskFtpSettings();
    // Page 14 for an export of several movies: the folder, starting at
    // `folder`, and the "Export" boxes without the file name and the view
    // box, stored into the preferences; nothing on Cancel.
    std::optional<TExportFileOptions> AskMultiExportFolder(const std::string& folder);
    // Page 9 showing `text` read-only under `title`; OK copies it to the clipboard.
    void ShowHtmlCode(const QString& title, const QString& text);
    // The properties page of the object row `name` (the canvas box's Name),
    // which OK writes; nothing for a kind whose page is not there. The caption
    // page gets the images folder, the project's caption speed and indent and
    // the auto-size preference here; its OK makes its font, size and colour
    // the project's and the preferences' defaults.
    TPropertiesResult ObjectPropertiesExecute(const QString& name,
                                              const TObjectPageContext& context);
    // Page 8 asking `text` with OK and Cancel; true on OK.
    bool AskQuestion(const QString& title, const QString& subtitle, const QString& text);
    // Shows `dialog` modally with the editor's keys off; true on OK. The
    // other controllers' pages are shown through here too.
    bool Execute(TFProjectOptions& dialog);

  signals:
    // Before each dialog is shown modally, with the page filled (tests drive it).
    void DialogOpening(TFProjectOptions* dialog);
    void HelpRequested(QString topic);

  private:
    void KeepConfirmedCaption(const TConfirmedCaption& caption);
    enum class TFilesFor { OneMovie, Projector, SeveralMovies, ScormPackage };
    // Page 14 with `fileName` and `folder` and the "Export" boxes, which OK
    // stores into the preferences; a projector's without the page boxes,
    // several movies' without the file name and the view box. Nothing on
    // Cancel.
    std::optional<TExportFileOptions> AskExportFiles(const std::string& fileName,
                                                     const std::string& folder, TFilesFor use);

    QWidget* window_;
    TCaptureEngine& engine_;
    TOptions& options_;
    Hooks hooks_;
};

}  // namespace vidlomar
