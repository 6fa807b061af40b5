#pragma once
// The movie build: the open project (frames table, settings, frame image and
// audio files) becomes one SWF file. Every preview and export starts here.
//
// Plain C++. The main window hands in what a build reads and where it shows
// things (TBuildEnvironment); a build keeps nothing between runs except what
// it writes into TMovieBuildState. Single-threaded: the progress may be shown
// by another thread, and only `cancelled` crosses over.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame_range.h"
#include "records.h"

namespace vidlomar {

class TCaptureEngine;
class TFrames;
class TFrameFiles;
class TObjectTimeline;
class TControllerSteps;
class TCaptionRenderer;
class TInteractionSteps;

enum class BuildTarget {
    InternalPreview = 0,  // the preview player of the main window
    BrowserPreview = 1,   // the system web browser
    WebExport = 2,        // SWF with an HTML page (also before an FTP upload)
    ProjectorExport = 3,  // self-running projector (also before mailing it)
};

// The build options of the Movie menu; not stored with the project.
struct TBuildMenuOptions {
    bool reuseCachedScreens = true;  // screens unchanged since the last build come from the cache
    bool changedRegions = true;      // a screen may be only the region changed since the last one
    bool reuseFirstPalette = false;  // later screens keep the palette of the first
};

// The program preferences a build reads.
struct TBuildPreferences {
    bool RecordClicks = true;   // the click sound where the pointer clicks
    bool PlayKeyClicks = true;  // the key sound with each keystroke image
    bool VisualClicks = true;   // the click mark where the pointer clicks
    bool DoubleSize = false;    // pointer shapes at twice their size
    // The product's web site, linked from the info screen; empty: no link.
    std::string ProductWebSite;
};

// The progress window. The build calls it on its own thread; Cancel (from
// whichever thread shows the window) only sets `cancelled`.
class TFMovieProgress {
  public:
    virtual ~TFMovieProgress() = default;
    // Shown and hidden by the build; a quiet build never shows it.
    virtual void Show() {}
    virtual void Hide() {}
    virtual void SetCaption(const std::string& /*caption*/) {}
    virtual void SetStepCount(int /*count*/) {}
    virtual void ShowStatus(const std::string& /*text*/) {}
    virtual void StepWithStatus(const std::string& /*text*/) {}
    virtual void StepProgress() {}
    std::atomic<bool> cancelled{false};
};

// What the main window does for a build besides the progress.
class TBuildHost {
  public:
    virtual ~TBuildHost() = default;
    // The build has started (after the automatic backup and the progress's
    // first status); the project is not to change until it finishes. A
    // quiet build shows no progress.
    virtual void BuildStarted(bool /*quiet*/) {}
    // The build has finished, also when it failed on the way: after the file
    // was saved (or reported as unsaved), before the progress is hidden, the
    // frame-limit warning and the movie's information.
    virtual void BuildFinished(bool /*quiet*/) {}
    // A message box with one text (the file that could not be saved, ...).
    virtual void ShowMessage(const std::string& text) = 0;
    // The warning about movies over 16 000 SWF frames.
    virtual void ShowFrameLimitWarning() = 0;
    // The side panel's heading and text after a build.
    virtual void ShowMovieInfo(const std::string& /*heading*/, const std::string& /*text*/) {}
    // A command-line run is in effect (no dialogs that wait for the user).
    virtual bool CommandLineRun() const { return false; }
};

// What a build leaves behind for the page, the preview and the side panel.
struct TMovieBuildState {
    int movieWidth = 0;  // pixels, of frame 1's picture
    int movieHeight = 0;
    // The SWF frame at which each built frame starts, by frame number;
    // sized for the frame count, with the last built frame's number kept in
    // lastBuiltFrame.
    std::vector<int> frameStartMap;
    int firstBuiltFrame = 0;
    int lastBuiltFrame = 0;
    TMovieInfo MovieStats;
    bool scoringUsed = false;
    // The boxes that score (click boxes and text entry boxes that track
    // their response) placed by the build: the questions of the movie.
    int questionCount = 0;
    std::string linkedMovies;
    std::vector<std::string> pageScripts;
    int pageScriptCount = 0;
    // Set from the start of the frame loop to the end of the file; still set
    // at the next build when a build did not finish.
    bool buildInProgress = false;
    // Set by the export dialog; cleared at the end of every build.
    bool fullScreenExport = false;
};

// One row per built frame (fields Frame, Screen, FrameCount, Audio).
struct TBandwidthRow {
    int Frame = 0;
    int64_t Screen = 0;
    int FrameCount = 0;
    int64_t Audio = 0;
};

struct TBuildEnvironment {
    TCaptureEngine& engine;
    TFrames& frames;
    TFrameFiles& frameFiles;
    TBuildPreferences preferences;
    TBuildMenuOptions menu;
    TMovieBuildState& state;
    std::vector<TBandwidthRow>& bandwidth;
    TBuildHost& host;
    TFMovieProgress& progress;
    // The objects on the frames and the controller, loading and info
    // screens; null takes the defaults: the frames' own objects
    // (frame_objects.h) and no controller (build_steps.h).
    // Not owned.
    TObjectTimeline* objectTimeline = nullptr;
    TControllerSteps* controllerSteps = nullptr;
    // Draws the captions, rollover captions and text entry boxes; null
    // leaves them out of the movie (caption_renderer.h). Not owned.
    TCaptionRenderer* captionRenderer = nullptr;
    // Places the click boxes and text entry boxes; null takes the
    // builder's own (movie_interaction.h). Not owned.
    TInteractionSteps* interactionSteps = nullptr;
    // The movie is for the embedded preview: it carries the preview's marks
    // (preview_marks.h), left out of its figures.
    bool previewMarks = false;
    // The movie tells its page that it reached its end, by the FSCommand
    // kLessonEndCommand on its last frame (a package for a learning
    // management system needs to know; other movies do not carry it).
    bool lessonEndMark = false;
};

inline constexpr std::string_view kLessonEndCommand = "vidlomar_end";

// Builds the frames of `range` into `outputPath`. True when the file was
// written to the end; false when the frame list is empty or the build was
// cancelled (a cancelled build still saves its file).
bool BuildMovie(TBuildEnvironment& environment, const std::string& outputPath, TFrameRange range,
                BuildTarget target);

}  // namespace vidlomar
