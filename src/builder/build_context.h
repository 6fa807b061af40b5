#pragma once
// The state of one movie build, shared by the build driver, the frame loop,
// the pointer and the object steps, in one record per job: the plan of the
// build, the movie being written, the screen images, the current frame's
// timing, the pointer, the objects and the controller. One per BuildMovie
// call; it owns the writer and the sounds and frees them with itself.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "movie_builder.h"
#include "writer/swf_lib.h"
#include "writer/swf_sound.h"

namespace vidlomar {

class TObjectTimeline;
class TControllerSteps;

// The frame row's fields the frame loop and the pointer read.
struct TFrameRowValues {
    bool found = false;
    int frameId = 0;
    int mouseX = 0;
    int mouseY = 0;
    bool mouseActive = true;
    bool straightPath = false;
    int cursor = 0;
    int sounds = 0;
    int timing = 0;
    int format = 0;
    bool fullColor = false;
    double mp3Time = 0;
    bool audioPause = false;
};

// What the build makes; set before the first frame.
struct TBuildPlan {
    // Frames of the build; projectFrames is the project's frame count.
    int firstFrame = 1;
    int lastFrame = 1;
    int projectFrames = 0;
    bool quietBuild = false;
    BuildTarget target = BuildTarget::InternalPreview;
    int movieWidthPx = 0;
    int movieHeightPx = 0;

    // Depths that follow from the build's last frame.
    int PointerDepth() const { return lastFrame + 1000; }
    int ClickMarkDepth() const { return lastFrame + 999; }
    int LoadingScreenDepth() const { return lastFrame + 1003; }
    int InfoScreenDepth() const { return lastFrame + 11194; }
};

// The movie being written and the program sounds it plays.
struct TBuildOutput {
    TSWFLib swf;
    TSoundFileAccess soundAccess;
    std::string path;
    // Null when absent.
    std::unique_ptr<TSWFSound> clickSound;
    std::unique_ptr<TSWFSound> keySound;
    std::unique_ptr<TSWFSound> infoSound;
};

// How the screen images are encoded, from frame to frame.
struct TScreenState {
    bool quickPreview = false;  // screens may come from the preview cache
    bool deltaAllowed = false;
    bool previousWasJpeg = false;
    int64_t lastFullSize = 0;  // bytes of the last full screen image
    // The encoder's kept image and palette are those of the previous frame
    // (false after a frame read from the cache or written as JPEG), so a
    // changed region or a reused palette is computed against the right screen.
    bool encoderHoldsPrevious = false;
    bool encoderHasPalette = false;
    // The frame whose screen was the last full picture (0 before any): with
    // exact pictures the changed regions since then lie above it, however
    // many.
    int lastFullFrame = 0;
};

// Timing of the current frame, SWF frames.
struct TFrameTiming {
    int frame = 0;  // the frame being built
    int duration = 1;
    int steps = 0;  // timeline steps so far
    bool audioPause = false;
    bool hasAudio = false;
    int swfFramesAtStart = 0;  // the writer's frame count when the frame started
};

// Where the pointer goes in the current frame, picture pixels.
struct TPointerEnds {
    int x0 = 0;
    int y0 = 0;
    int x2 = 0;
    int y2 = 0;
};

// The pointer of the current frame, its shapes and the frame's keystroke
// images.
struct TPointerState {
    // Pointer shapes by kind; 0 where a kind was not defined.
    std::array<int, 11> cursorShapes{};
    int clickMarkShape = 0;
    int shape = 0;  // of the current frame

    bool visible = false;
    bool arrived = true;
    bool straightPath = false;
    int stepCount = 5;
    int step = 0;
    int xTwips = 0;
    int yTwips = 0;
    TPointerEnds ends;       // where it goes in the current frame
    int keystrokeCount = 0;  // keystroke images of the current frame
};

// The objects on the current frame.
struct TObjectState {
    int active = 0;
    int fadingIn = 0;
    int captionsShown = 0;
    bool waiting = false;
    bool clickPausePending = false;
    std::vector<int> removals;  // depths, removed at the end of the frame
    int textEntryFontId = 0;
    int clickBoxCounter = 0;
    int successSpriteId = -1;
    int failureSpriteId = -1;
    std::string continueLabel;
};

// The controller's style and what the movie needs of it.
struct TControllerState {
    bool buttonsStyle = false;
    bool stepButtons = false;
    bool verticalController = false;
    bool infoScreenWanted = false;
    bool gotoUsed = false;
    // A controller was asked for, but the style has pictures without its
    // preview (or its name is no plain file name): the movie gets none.
    bool styleMissing = false;
};

struct TBuildContext {
    TBuildContext(TBuildEnvironment& environment, TObjectTimeline& objects,
                  TControllerSteps& controller)
        : env(environment), objectTimeline(objects), controllerSteps(controller) {}
    TBuildContext(const TBuildContext&) = delete;
    TBuildContext& operator=(const TBuildContext&) = delete;

    TBuildEnvironment& env;
    TObjectTimeline& objectTimeline;
    TControllerSteps& controllerSteps;

    TBuildPlan plan;
    TBuildOutput output;
    TScreenState screens;
    TFrameTiming timing;
    TPointerState pointer;
    TObjectState objects;
    TControllerState controller;

    int ElapsedInFrame() const { return output.swf.FrameCount() - timing.swfFramesAtStart; }
    void MarkFrameStart() {
        output.swf.LowLib().MarkFrames();
        timing.swfFramesAtStart = output.swf.FrameCount();
    }
    bool Cancelled() const { return env.progress.cancelled.load(); }
};

inline constexpr int kEndFadeDepth = 11179;
inline constexpr int kKeystrokeBaseDepth = 900;

}  // namespace vidlomar
