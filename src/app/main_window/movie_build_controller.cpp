/*
 * Runs movie builds for the main window and writes the HTML page that goes with a movie. Build
 * checks the output path, gathers the engine, frames, options and its own state into one
 * environment and hands that to BuildMovie, which reports back through a small host object drawing
 * on TBuildWindow. The page methods read the state that the last build left in state_, so a build
 * has to come before them. ExportUnattended chains the two steps and then records the export in
 * the project's settings.
 */
#include "main_window/movie_build_controller.h"

#include <QApplication>
#include <QWidget>
#include <exception>

#include "build_console.h"
#include "caption/qt_caption_renderer.h"
#include "dialogs/std_message.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_files.h"
#include "movie_page_files.h"
#include "paths/file_name.h"
#include "paths/home_folder.h"
#include "paths/shipped_resources.h"
#include "playback_controller.h"
#include "preferences/options.h"
#include "project/data_folder.h"
#include "project/output_guard.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

// What a build shows, through the main window.
class TWindowBuildHost final : public TBuildHost {
  public:
    // Holds a reference only, so the window must outlive the host. Build creates one host on its
    // stack for each build.
    explicit TWindowBuildHost(TBuildWindow& window) : window_(window) {}

    // The window takes no input and shows the busy cursor while a build
    // runs; a quiet build leaves the window enabled.
    void BuildStarted(bool quiet) override {
        if (!quiet)
            window_.Widget()->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    void BuildFinished(bool quiet) override {
        // Qt keeps override cursors on a stack, so each BuildStarted needs exactly one
        // BuildFinished, or the busy cursor stays. Both calls must also get the same `quiet`
        // value; otherwise the window could be left disabled.
        QApplication::restoreOverrideCursor();
        if (!quiet)
            window_.Widget()->setEnabled(true);
    }
    void ShowMessage(const std::string& text) override {
        TstdMessage::Show(window_.Widget(), window_.ProductName(), {}, QString::fromStdString(text),
                          {Text("ButtonOk")});
    }
    void ShowFrameLimitWarning() override {
        // The help window comes with its own work; "more" then only closes.
        TstdMessage::Show(window_.Widget(), Text("WarningTitle"), Text("FrameLimitHeading"),
                          Text("FrameLimitText"), {Text("ButtonMore"), Text("ButtonFinish")});
    }
    void ShowMovieInfo(const std::string& heading, const std::string& text) override {
        // Each carriage return becomes a line break of its own, so a CR LF pair in the text would
        // give two breaks.
        window_.ShowPanel(QString::fromStdString(heading),
                          QString::fromStdString(text).replace('\r', '\n'));
    }
    bool CommandLineRun() const override { return window_.CommandLineRun(); }

  private:
    TBuildWindow& window_;
};

// Called anew for every build, so an option changed by the user counts from the next build on.
TBuildPreferences BuildPreferencesOf(const TOptions& options) {
    return {.RecordClicks = options.RecordClicks,
            .PlayKeyClicks = options.PlayKeyClicks,
            .VisualClicks = options.VisualClicks,
            .DoubleSize = options.DoubleSize,
            .ProductWebSite = options.ProductWebSite};
}

// The file name of a path up to its first point.
std::string ExportNameOf(const std::string& path) {
    // Cuts at the first point, not the last: "tour.v2.swf" gives "tour". Without a point, find
    // returns npos and the whole name is kept; a name that starts with a point gives an empty
    // string.
    const std::string name = FileNameOf(path);
    return name.substr(0, name.find('.'));
}

}  // namespace

// Stores references only and does no work. The caption renderer is left for its first use.
TMovieBuildController::TMovieBuildController(TBuildWindow& window, TCaptureEngine& engine,
                                             TFrames& frames, const TOptions& options,
                                             TFrameFiles& frameFiles, QObject* parent)
    : QObject(parent),
      window_(window),
      engine_(engine),
      frames_(frames),
      options_(options),
      frameFiles_(frameFiles) {}

// Defined here because the header only forward-declares TQtCaptionRenderer, and the unique_ptr
// needs the complete type to delete it.
TMovieBuildController::~TMovieBuildController() = default;

// Created on first use and kept for later builds. The images folder is read only at that moment,
// so the renderer keeps the folder it was created with.
TQtCaptionRenderer& TMovieBuildController::CaptionRenderer() {
    if (!captionRenderer_)
        captionRenderer_ = std::make_unique<TQtCaptionRenderer>(engine_.Folders().ImagesFolder());
    return *captionRenderer_;
}

bool TMovieBuildController::Build(const std::string& outputPath, TFrameRange range,
                                  BuildTarget target, TFMovieProgress& progress, bool previewMarks,
                                  bool lessonEndMark) {
    // Must stay first: a refused path throws here, before the renderer, the host or any output is
    // touched.
    CheckOutputPath(outputPath);
    TWindowBuildHost host(window_);
    // Styles added to the images folder since the last build are found.
    CaptionRenderer().DropStyleCache();
    // A fresh playback controller for each build, so no steps carry over from the one before. The
    // environment holds its address, so it has to live until BuildMovie returns.
    TPlaybackController controller;
    TBuildEnvironment environment{.engine = engine_,
                                  .frames = frames_,
                                  .frameFiles = frameFiles_,
                                  .preferences = BuildPreferencesOf(options_),
                                  .menu = menu_,
                                  .state = state_,
                                  .bandwidth = bandwidth_,
                                  .host = host,
                                  .progress = progress,
                                  .controllerSteps = &controller,
                                  .captionRenderer = &CaptionRenderer(),
                                  .previewMarks = previewMarks,
                                  .lessonEndMark = lessonEndMark};
    return BuildMovie(environment, outputPath, range, target);
}

// The data folder is passed only when the project's folder setting passes IsDataFolderName;
// otherwise an empty string stands for no folder. The path is put together without a separator
// after HomeFolder(), which therefore has to end in one: "/home/me/" and "demo" give
// "/home/me/demo/".
void TMovieBuildController::CheckOutputPath(const std::string& path) const {
    const std::string& folder = engine_.Settings().Project().Folder;
    CheckOutsideProject(path, {.projectFile = engine_.ProjectFile().Path(),
                               .dataFolder = IsDataFolderName(folder) ? HomeFolder() + folder + "/"
                                                                      : std::string()});
}

void TMovieBuildController::ExportUnattended(const std::string& outputPath) {
    TStderrProgress progress;
    try {
        // When the build returns false, no page is written and the last export in the settings
        // stays as it was.
        if (!Build(outputPath, TFrameRange::WholeMovie(), BuildTarget::WebExport, progress))
            return;
    } catch (const std::exception& error) {
        // A picture or table that cannot be read ends the export; the host
        // still gets its result code, so the error goes through the window's
        // exception policy here instead of escaping the command line's run.
        window_.HandleException(error.what());
        return;
    }
    // The page beside the movie; the movie counts as exported even when its
    // page cannot be written, which the message then says.
    std::string pageError;
    // Comes after the build because the page is filled from the state the build has just left. The
    // page gets the movie's bare file name, as the two files lie side by side.
    if (!WriteMoviePage(PageTemplate::Standard, FileNameOf(outputPath), PagePathOf(outputPath),
                        &pageError))
        window_.HandleException(pageError);
    // Reached only once the movie is built, with or without its page. LastExport keeps the full
    // path and ExportFileName the short name, so "/out/tour.swf" is stored as that path and as
    // "tour".
    engine_.Settings().Project().LastExport = outputPath;
    engine_.Settings().Project().ExportFileName = ExportNameOf(outputPath);
}

// Only the two page errors are turned into false with a message; any other exception passes to the
// caller. `error` must not be null, as it is written without a check, and it is left alone on
// success.
bool TMovieBuildController::WriteMoviePage(PageTemplate kind, const std::string& movieFileName,
                                           const std::string& pagePath, std::string* error) {
    const std::string home = HomeFolder();
    try {
        WritePageFiles(MoviePageFiles(state_, engine_.Settings().Project(), kind, home,
                                      PagePlayerFolder(home, ShippedFolder()), movieFileName,
                                      pagePath));
        return true;
    } catch (const TPageTemplateError& failure) {
        *error = failure.what();
    } catch (const TPageExportError& failure) {
        *error = failure.what();
    }
    // Both handlers fall through to here after storing their message.
    return false;
}

// Resolves the template and values through MoviePageFiles as WriteMoviePage does, but stops at the
// filled text. The page path in the home folder only completes the arguments; no file is written
// there.
bool TMovieBuildController::MoviePageText(PageTemplate kind, const std::string& movieFileName,
                                          std::string* text, std::string* error) {
    const std::string home = HomeFolder();
    const TPageFiles files = MoviePageFiles(state_, engine_.Settings().Project(), kind, home,
                                            PagePlayerFolder(home, ShippedFolder()), movieFileName,
                                            home + "vidlomar.htm");
    // Reading and filling finish before the assignment, so `text` keeps its old content when the
    // template cannot be read. Both pointers must be valid.
    try {
        *text = FillPageTemplate(ReadPageTemplate(files.templatePath), files.values);
        return true;
    } catch (const TPageTemplateError& failure) {
        *error = failure.what();
        return false;
    }
}

}  // namespace vidlomar
