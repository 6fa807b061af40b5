#include "frame_loop.h"

#include <algorithm>
#include <string>

#include "audio/audio_file_names.h"
#include "build_steps.h"
#include "build_texts.h"
#include "engine/capture_engine.h"
#include "frame_fades.h"
#include "frame_rows.h"
#include "framefiles/frame_files.h"
#include "helpers.h"
#include "marker_actions.h"
#include "pointer_step.h"
#include "screen_image.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

// Labels and the controller at the start of a frame.
void LabelsAndController(TBuildContext& context, int frame) {
    const TProjectSettings& project = context.env.engine.Settings().Project();
    const bool first = frame == context.firstFrame;
    if (context.gotoUsed || context.buttonsStyle || context.stepButtons)
        context.swf.LowLib().WriteFrameLabel(std::to_string(frame));
    bool fits = true;
    if (context.buttonsStyle || context.stepButtons) {
        if (!project.StopButtons)
            WriteMarkerAction(context.swf, "[PLAY]");
        fits = context.controllerSteps.ControllerStep(context, first, frame, context.buttonsStyle,
                                                      context.stepButtons);
    } else if (first) {
        fits = context.controllerSteps.ControllerStep(context, true, -1, context.buttonsStyle,
                                                      context.stepButtons);
    }
    if (!fits)
        context.env.progress.cancelled = true;
}

// The frame's narration: DefineSound, stop what still plays, start it.
void FrameAudio(TBuildContext& context, int frame, const TFrameRowValues& row) {
    context.frameHasAudio = false;
    if (row.mp3Time == -1)
        return;
    TCaptureEngine& engine = context.env.engine;
    const std::optional<std::string> file = FrameAudioFile(FrameAudioBase(
        engine.ProjectFolder(), row.frameId, frame, engine.Settings().Project().Version));
    if (!file)
        return;
    TSWFSound sound(context.swf.LowLib(), context.soundAccess);
    if (sound.LoadFile(*file) == TSWFSound::kNoSound)
        return;
    WriteMarkerAction(context.swf, "[NOAUDIO]");
    context.swf.ShowFrame();
    sound.WriteStartSound();
    context.frameHasAudio = true;
}

std::string CloseText(const TBuildContext& context) {
    if (context.target == BuildTarget::InternalPreview ||
        context.target == BuildTarget::ProjectorExport)
        return "fscommand:quit";
    return context.env.state.fullScreenExport ? "javascript:window.close();window.opener.close();"
                                              : "javascript:window.close();";
}

void AppendBandwidthRow(TBuildContext& context, int frame) {
    TSWFLowLib& low = context.swf.LowLib();
    const int64_t bytes = low.SizeSinceMark();
    TBandwidthRow row;
    row.Frame = frame;
    row.Audio = low.soundBytesSinceMark();
    row.Screen = bytes - row.Audio;
    row.FrameCount = low.framesSinceMark();
    context.env.bandwidth.push_back(row);
}

}  // namespace

std::vector<int> OlderScreenDepths(int frame) {
    std::vector<int> depths;
    for (int depth = frame; depth >= 1 && depth > frame - 10; --depth)
        depths.push_back(depth);
    return depths;
}

int FrameDurationOf(int fps, int timingPercent) {
    const int duration = std::max(1, fps * 4);
    return timingPercent != 0 ? timingPercent * duration / 100 : duration;
}

bool BuildFrame(TBuildContext& context, int frame) {
    TBuildEnvironment& env = context.env;
    TProjectSettings& project = env.engine.Settings().Project();
    TSWFLib& swf = context.swf;
    const bool first = frame == context.firstFrame;
    context.currentFrame = frame;

    env.progress.StepWithStatus(BuildText("BuildFrameStatus", frame));
    context.objectTimeline.StartFrame(context, frame);
    context.clickBoxCounter = 0;
    context.successSpriteId = -1;
    context.failureSpriteId = -1;
    context.continueLabel.clear();

    LabelsAndController(context, frame);
    if (first && context.infoScreenWanted)
        context.controllerSteps.InfoScreen(context);
    if (frame >= 0 && frame < static_cast<int>(env.state.frameStartMap.size()))
        env.state.frameStartMap[static_cast<size_t>(frame)] = swf.frameCount();

    // How the screen is encoded.
    context.deltaAllowed =
        !first && frame % 10 != 0 && env.menu.changedRegions && !context.previousWasJpeg;
    TFrameRowValues row = ReadFrameRow(context, frame);
    bool forceFull = row.format != 0 || (row.found && row.fullColor) || context.previousWasJpeg;
    context.previousWasJpeg = false;
    if (context.firstFrame != 1)
        forceFull = true;
    if (forceFull)
        context.deltaAllowed = false;

    context.MarkFrameStart();
    context.frameDuration = FrameDurationOf(project.FPS, row.timing);
    context.stepsInFrame = 0;

    context.keystrokeCount = env.frameFiles.KeystrokeImageCount(frame);
    const TScreenImage image =
        MakeScreenImage(context, frame, row, forceFull, context.keystrokeCount > 0);
    env.progress.StepProgress();
    const int bitmapId = DefineScreenBitmap(context, image, row.format == 2);

    if (first) {
        DefinePointerShapes(context);
        row = ReadFrameRow(context, frame);
    }
    if (!first && image.kind != TScreenKind::ChangedRegion) {
        for (const int depth : OlderScreenDepths(frame))
            swf.RemoveObject(depth);
    }
    const int shapeId = DefineScreenShape(context, image, bitmapId);
    if (first && project.LoadingScreen)
        swf.RemoveObject(context.LoadingScreenDepth());
    const bool fade = (first && project.MovieFadeIn && !context.quietBuild) ||
                      project.FrameEffect == 1 || project.FrameEffect == 2;
    PlaceScreenImage(context, frame, shapeId, fade);

    FrameAudio(context, frame, row);
    context.audioPause = row.audioPause;
    StartPointer(context, frame);

    // The object timeline: the frame goes on while objects are on screen,
    // the pointer is on its way or an object waits to appear.
    ObjectTimelineStep(context, frame, false);
    for (int step = 0; step < kMaxTimelineSteps; ++step) {
        if (!(context.activeObjects > 0 || !context.pointerArrived || context.objectWaiting) ||
            context.Cancelled())
            break;
        ObjectTimelineStep(context, frame, context.ElapsedInFrame() >= context.frameDuration);
        swf.ShowFrame();
    }
    while (context.ElapsedInFrame() < context.frameDuration)
        swf.ShowFrame();
    if (context.audioPause && context.frameHasAudio) {
        const int audioFrames = RoundHalfEven(row.mp3Time * 20);
        while (context.ElapsedInFrame() < audioFrames)
            swf.ShowFrame();
    }

    for (const std::string& depth : context.removalList) {
        if (const std::optional<int> value = ParseIntegerText(depth))
            swf.RemoveObject(*value);
    }
    context.removalList.clear();
    EndPointer(context, frame);

    const bool last = frame == context.lastFrame;
    if (last) {
        if (project.MovieFadeOut && !context.quietBuild)
            FadeOutMovie(context);
        if (project.CloseBrowser)
            WriteMarkerAction(swf, CloseText(context));
    }
    AppendBandwidthRow(context, frame);
    if (context.Cancelled())
        return false;
    if (last) {
        if (env.state.scoringUsed)
            context.objectTimeline.EndScoreScript(context);
        if (project.GoToURL && !project.EndURL.empty())
            WriteMarkerAction(swf, project.EndURL);
        if (!project.LoopMovie) {
            WriteMarkerAction(swf, "[STOP]");
            swf.ShowFrame();
        }
    }
    return true;
}

}  // namespace vidlomar
