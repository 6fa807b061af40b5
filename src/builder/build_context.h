#pragma once
// The state of one movie build, shared by the build driver, the frame loop,
// the pointer and the object steps. One per BuildMovie call; it owns the
// writer and the sounds and frees them with itself.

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

// Where the pointer goes in the current frame, picture pixels.
struct TPointerEnds {
    int x0 = 0;
    int y0 = 0;
    int x2 = 0;
    int y2 = 0;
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
    TSWFLib swf;
    TSoundFileAccess soundAccess;
    std::string outputPath;

    // Frames of the build; projectFrames is the project's frame count.
    int firstFrame = 1;
    int lastFrame = 1;
    int currentFrame = 0;
    int projectFrames = 0;
    bool quietBuild = false;
    BuildTarget target = BuildTarget::InternalPreview;
    int movieWidthPx = 0;
    int movieHeightPx = 0;

    // Screen images.
    bool quickPreview = false;
    bool deltaAllowed = false;
    bool previousWasJpeg = false;
    int64_t lastFullSize = 0;  // bytes of the last full screen image
    // The encoder's kept image and palette are those of the previous frame
    // (false after a frame read from the cache or written as JPEG), so a
    // changed region or a reused palette is computed against the right screen.
    bool encoderHoldsPrevious = false;
    bool encoderHasPalette = false;

    // Controller.
    bool buttonsStyle = false;
    bool stepButtons = false;
    bool verticalController = false;
    bool infoScreenWanted = false;
    bool gotoUsed = false;

    // Sounds; null when absent.
    std::unique_ptr<TSWFSound> clickSound;
    std::unique_ptr<TSWFSound> keySound;
    std::unique_ptr<TSWFSound> infoSound;

    // Pointer shapes by kind; 0 where a kind was not defined.
    std::array<int, 11> cursorShapes{};
    int clickMarkShape = 0;
    int pointerShape = 0;

    // Timing of the current frame, SWF frames.
    int frameDuration = 1;
    int stepsInFrame = 0;
    bool audioPause = false;
    bool frameHasAudio = false;
    int frameStartCount = 0;  // the writer's frame count when the frame started

    // Pointer.
    bool pointerVisible = false;
    bool pointerArrived = true;
    bool straightPath = false;
    int pointerStepCount = 5;
    int pointerStep = 0;
    int pointerXTwips = 0;
    int pointerYTwips = 0;
    TPointerEnds pointerEnds;
    int keystrokeCount = 0;  // keystroke images of the current frame

    // Objects.
    int activeObjects = 0;
    int fadingInObjects = 0;
    int captionsShown = 0;
    bool objectWaiting = false;
    bool clickPausePending = false;
    std::vector<std::string> removalList;  // depths, removed at the end of the frame
    int textEntryFontId = 0;
    int clickBoxCounter = 0;
    int successSpriteId = -1;
    int failureSpriteId = -1;
    std::string continueLabel;

    // Depths that follow from the build's last frame.
    int PointerDepth() const { return lastFrame + 1000; }
    int ClickMarkDepth() const { return lastFrame + 999; }
    int LoadingScreenDepth() const { return lastFrame + 1003; }
    int InfoScreenDepth() const { return lastFrame + 11194; }

    int ElapsedInFrame() const { return swf.frameCount() - frameStartCount; }
    void MarkFrameStart() {
        swf.LowLib().MarkFrames();
        frameStartCount = swf.frameCount();
    }
    bool Cancelled() const { return env.progress.cancelled.load(); }
};

inline constexpr int kEndFadeDepth = 11179;
inline constexpr int kKeystrokeBaseDepth = 900;

}  // namespace vidlomar
