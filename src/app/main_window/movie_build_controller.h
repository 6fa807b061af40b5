#pragma once
// The main window's movie builds: it owns what a build leaves behind (the
// movie size, frame starts, statistics, bandwidth rows), the Movie menu's
// build options, and shows what a build reports; it writes the page of the
// movie it built. The progress window comes with its own work; a build run
// from the command line reports its progress on standard error.

#include <QObject>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "movie_builder.h"
#include "movie_page.h"

class QWidget;

namespace vidlomar {

class TCaptureEngine;
class TFrameFiles;
class TFrames;
class TQtCaptionRenderer;
struct TOptions;

// What a build does through the window it runs in.
class TBuildWindow {
  public:
    virtual ~TBuildWindow() = default;
    // The parent of the message boxes; it takes no input during a build that
    // is not quiet.
    virtual QWidget* Widget() = 0;
    virtual QString ProductName() const = 0;
    virtual void ShowPanel(const QString& heading, const QString& text) = 0;
    // The window's policy for an error that ends an operation.
    virtual void HandleException(const std::string& message) = 0;
    // A host program drives this run from the command line.
    virtual bool CommandLineRun() const = 0;
};

class TMovieBuildController : public QObject {
    Q_OBJECT
  public:
    // Every argument must outlive the controller.
    TMovieBuildController(TBuildWindow& window, TCaptureEngine& engine, TFrames& frames,
                          const TOptions& options, TFrameFiles& frameFiles,
                          QObject* parent = nullptr);
    ~TMovieBuildController() override;

    // `BuildMovie` with the window's collaborators; `previewMarks` for the
    // movie of the embedded preview. Throws TOutputPathError, building
    // nothing, when `outputPath` is refused by CheckOutputPath.
    bool Build(const std::string& outputPath, TFrameRange range, BuildTarget target,
               TFMovieProgress& progress, bool previewMarks = false, bool lessonEndMark = false);
    // The unattended export of the command line: the movie into `outputPath`,
    // which becomes the project's last export, and its page beside it.
    void ExportUnattended(const std::string& outputPath);
    // Writes the page of the last build for the movie `movieFileName` (no
    // folder) at `pagePath`, with the home folder's template of `kind`.
    // False with the message in `error` when the page could not be written.
    bool WriteMoviePage(PageTemplate kind, const std::string& movieFileName,
                        const std::string& pagePath, std::string* error);
    // The text of that page into `text`, writing nothing; false with the
    // message in `error` when its template cannot be read.
    bool MoviePageText(PageTemplate kind, const std::string& movieFileName, std::string* text,
                       std::string* error);

    // Throws TOutputPathError when writing `path` would replace the open
    // project's file, its frames table or anything in its data folder.
    void CheckOutputPath(const std::string& path) const;

    const TMovieBuildState& State() const { return state_; }
    // The next build makes the movie of a full-screen page (the build clears it).
    void SetFullScreenExport(bool fullScreen) { state_.fullScreenExport = fullScreen; }
    const std::vector<TBandwidthRow>& Bandwidth() const { return bandwidth_; }
    TBuildMenuOptions& MenuOptions() { return menu_; }
    // The frames table and pictures the builds read.
    TFrames& Frames() { return frames_; }
    TFrameFiles& FrameFiles() { return frameFiles_; }
    // The captions' renderer of every build, drawing with the styles of the
    // home folder's "images/".
    TQtCaptionRenderer& CaptionRenderer();

  private:
    TBuildWindow& window_;
    TCaptureEngine& engine_;
    TFrames& frames_;
    const TOptions& options_;
    TFrameFiles& frameFiles_;
    TMovieBuildState state_;
    std::vector<TBandwidthRow> bandwidth_;
    TBuildMenuOptions menu_;
    std::unique_ptr<TQtCaptionRenderer> captionRenderer_;
};

}  // namespace vidlomar
