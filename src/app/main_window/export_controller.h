#pragma once
// The export commands of the main window: the export choice, whose kinds run
// through the exporters' registry (distribution/exporter_registry.h) with
// this controller as their context; the preview of the working movie in the
// desktop's browser, and the page's HTML code shown or copied to the
// clipboard.

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exporter_registry.h"
#include "movie_builder.h"
#include "options/export_choice_page.h"
#include "options/file_options_page.h"

class QWidget;

namespace vidlomar {

class TCaptureEngine;
class TMovieBuildController;
struct TOptions;

class TExportController : public QObject, private TExportContext {
    Q_OBJECT
  public:
    struct Hooks {
        // Page 13; nothing on Cancel.
        std::function<std::optional<TExportKind>()> chooseExport;
        // Page 14, storing its values into the preferences, for a projector
        // when true; false on Cancel.
        std::function<bool(bool projector)> askFileOptions;
        // Page 14 for a SCORM package, storing the file name and the SCORM
        // options into the project and the folder into the preferences;
        // false on Cancel.
        std::function<bool()> askScormOptions;
        std::function<void()> savePreferences;
        // Opens a page or file with the desktop's handler (QDesktopServices
        // when empty).
        std::function<void(const QUrl&)> openUrl;
        // Tells the user why an export stopped (an error box when empty).
        std::function<void(const QString&)> showMessage;
        // The HTML code dialog with `text`, titled `title`.
        std::function<void(const QString& title, const QString& text)> showHtmlCode;
        // The side panel's heading after the page went to the clipboard.
        std::function<void(const QString& heading)> showPanel;
        // The progress window of a build (the window over the main window
        // when empty).
        std::function<std::unique_ptr<TFMovieProgress>()> makeProgress;
        // Page 15, storing the FTP settings and the file name; false on Cancel.
        std::function<bool()> askFtpSettings;
        // A question with `yes` and Cancel; true for yes (a question box
        // when empty).
        std::function<bool(const QString& title, const QString& question, const QString& yes)>
            confirm;
        // Tells how an export ended well (a message box when empty).
        std::function<void(const QString&)> showInformation;
        // The side panel's heading now, shown again after an upload.
        std::function<QString()> panelHeading;
    };
    // All arguments must outlive this object.
    TExportController(QWidget* window, TMovieBuildController& builds, TCaptureEngine& engine,
                      TOptions& options, Hooks hooks, QObject* parent = nullptr);

    // The export command: the export choice, then its kind.
    void MovieExportExecute();
    // Runs the export of `kind`; the page path written, or empty.
    std::string ExportMovie(TExportKind kind);
    // The unattended SCORM package of the command line at `packagePath`,
    // reporting its progress on standard error.
    void ExportScormUnattended(const std::string& packagePath);
    // The kinds and their exporters; tests may register stand-ins.
    TExporterRegistry& Exporters() { return exporters_; }
    // Builds the movie into the chosen folder and, when asked, its page beside
    // it, which "view after export" opens; `projector` makes the projector of
    // the movie instead of a page. The build shows `progress`, or a progress
    // window of its own when null. The page path written, or empty.
    std::string ExportToFiles(const TExportFileOptions& choice, bool projector = false,
                              TFMovieProgress* progress = nullptr);
    // The projector of `swfPath` at `exePath` from the home folder's stub.
    bool MakeProjector(const std::string& swfPath, const std::string& exePath, bool windowed);
    // Builds the working movie and its page in the home folder and opens the page.
    void PreviewinBrowser1Click();
    // Builds the whole working movie for the browser in the home folder,
    // with a progress window; false, with the error told, when it was not built.
    bool BuildWorkingMovie();
    // The working page's HTML code in the HTML code dialog, which copies it.
    void HTMLCode1Click();
    // The working page's HTML code to the clipboard.
    void CopyHTMLtoClipboard1Click();

    // While set, what an export tells the user is added to `sink` instead of
    // shown (a run of several exports tells it at its end). Null shows again.
    void CollectMessages(std::vector<std::string>* sink) { collected_ = sink; }

  private:
    // The exporters' context.
    TCaptureEngine& Engine() override { return engine_; }
    TFrames& Frames() override;
    TFrameFiles& FrameFiles() override;
    bool BuildMovie(const std::string& moviePath, BuildTarget target, TFMovieProgress* progress,
                    bool fullScreenPage, bool lessonEndMark) override;
    const TMovieBuildState& Built() const override;
    bool WritePage(PageTemplate kind, const std::string& movieFileName,
                   const std::string& pagePath) override;
    std::unique_ptr<TFMovieProgress> MakeProgress() override;
    void ShowMessage(const std::string& text) override;
    bool OpenFile(const std::string& path) override;
    QWidget* Window() override { return window_; }
    std::optional<TExportFileOptions> AskFileOptions(bool projector) override;
    std::optional<TExportFileOptions> AskScormOptions() override;
    void RememberExportFolder(const std::string& folder) override;
    std::string ExportFolder() const override;
    bool AskFtpSettings() override;
    TFTPSettings FtpSettings() const override;
    void ShowInformation(const std::string& text) override;
    bool Confirm(const std::string& title, const std::string& question,
                 const std::string& yesButton) override;
    std::string ShowPanelHeading(const std::string& heading) override;

    // Builds `moviePath` for `target` with `progress` or a window of its own;
    // false, with the error told, when it was not built.
    bool BuildWithProgress(const std::string& moviePath, BuildTarget target,
                           TFMovieProgress* progress, bool lessonEndMark = false);
    // The working page's text, building the working movie first when no
    // movie was built yet; nothing, with the error told, when it cannot be had.
    std::optional<std::string> WorkingPageText();

    QWidget* window_;
    TMovieBuildController& builds_;
    TCaptureEngine& engine_;
    TOptions& options_;
    Hooks hooks_;
    TExporterRegistry exporters_;
    std::vector<std::string>* collected_ = nullptr;
};

}  // namespace vidlomar
