#pragma once
// The exporters' interface: every export kind of the export choice (the page,
// the projector, e-mail, Word, FTP, captions text) is one TExporter, found by
// its kind in the one registry (exporter_registry.h). The dispatcher hands an
// exporter what an export needs through TExportContext; the exporter tells
// the user what went wrong through it and returns what it made.
//
// GUI thread only. Nothing here owns the context's parts.

#include <memory>
#include <optional>
#include <string>

#include "movie_builder.h"
#include "movie_page.h"
#include "options/export_choice_page.h"
#include "options/file_options_page.h"
#include "records.h"

class QWidget;

namespace vidlomar {

class TCaptureEngine;
class TFrameFiles;
class TFrames;

// What the export dispatcher offers an exporter.
class TExportContext {
  public:
    virtual ~TExportContext() = default;

    // --- The project ---------------------------------------------------------
    // Its settings (Name is the title, Description, ExportFileName, ...), file
    // and folders.
    virtual TCaptureEngine& Engine() = 0;
    // The open project's frames table and frame pictures.
    virtual TFrames& Frames() = 0;
    virtual TFrameFiles& FrameFiles() = 0;
    // The project file's base name, or the project's Name when it has no file.
    std::string ProjectBaseName();

    // --- The movie and its page ----------------------------------------------
    // Builds the whole movie into `moviePath` for `target`, showing `progress`
    // (a progress window of its own when null; Cancel stops the build).
    // `fullScreenPage`: the movie closes the window of its full-screen page.
    // `lessonEndMark`: the movie tells its page that it reached its end
    // (kLessonEndCommand), as a package for a learning management system
    // needs. False, with the reason told, when it was not built or was
    // cancelled.
    virtual bool BuildMovie(const std::string& moviePath, BuildTarget target,
                            TFMovieProgress* progress = nullptr, bool fullScreenPage = false,
                            bool lessonEndMark = false) = 0;
    // What the last build left (movie size, linked movies, statistics).
    virtual const TMovieBuildState& Built() const = 0;
    // Writes the page of the last build for the movie `movieFileName` (no
    // folder) at `pagePath`, with the self-hosted player's files in "ruffle/"
    // beside it. False, with the reason told, when it was not written.
    virtual bool WritePage(PageTemplate kind, const std::string& movieFileName,
                           const std::string& pagePath) = 0;

    // --- The user --------------------------------------------------------------
    // A progress window for a job of the export's own (steps and Cancel,
    // which sets `cancelled`); the caller shows and hides it.
    virtual std::unique_ptr<TFMovieProgress> MakeProgress() = 0;
    // Tells the user why an export stopped, or what it has to say.
    virtual void ShowMessage(const std::string& text) = 0;
    // Opens a file with the desktop's handler; false when none opened it.
    virtual bool OpenFile(const std::string& path) = 0;
    // The parent of the export's dialogs.
    virtual QWidget* Window() = 0;

    // --- The file export's preferences ---------------------------------------
    // The file options (page 14), stored into the preferences; nothing on
    // Cancel. `projector` hides the page boxes.
    virtual std::optional<TExportFileOptions> AskFileOptions(bool projector) = 0;
    // The file options of a SCORM package: the file name and folder, and the
    // project's SCORM options, which OK stores into the project; nothing on
    // Cancel.
    virtual std::optional<TExportFileOptions> AskScormOptions() = 0;
    // The folder of the last export becomes the preferences' export folder,
    // and the preferences are saved.
    virtual void RememberExportFolder(const std::string& folder) = 0;
    // The preferences' export folder; empty when none was chosen yet.
    virtual std::string ExportFolder() const = 0;

    // --- The FTP upload ----------------------------------------------------------
    // Page 15 with the "FTP" preferences and the upload's file name (the
    // project's export file name); OK stores both and saves the preferences.
    // False on Cancel.
    virtual bool AskFtpSettings() = 0;
    // The "FTP" preferences.
    virtual TFTPSettings FtpSettings() const = 0;
    // Tells how an export ended well (as ShowMessage unless the context
    // has a box of its own for it).
    virtual void ShowInformation(const std::string& text) { ShowMessage(text); }
    // Asks `question` under `title` with `yesButton` and Cancel; true for
    // yes. A context that cannot ask answers no.
    virtual bool Confirm(const std::string& /*title*/, const std::string& /*question*/,
                         const std::string& /*yesButton*/) {
        return false;
    }
    // Shows `heading` over the side panel with its text cleared; returns the
    // heading shown before.
    virtual std::string ShowPanelHeading(const std::string& /*heading*/) { return {}; }
};

// What an export made. `made` only when everything it reports exists whole.
struct TExportResult {
    bool made = false;
    // The page written, for the caller of the dispatcher (empty without one).
    std::string pagePath;
};

class TExporter {
  public:
    virtual ~TExporter() = default;
    // Runs the export of the open project from its first dialog on.
    virtual TExportResult Run(TExportContext& context) = 0;
};

}  // namespace vidlomar
