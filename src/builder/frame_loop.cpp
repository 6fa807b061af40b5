/*
 * Writes one project frame as SWF frames and decides how long it lasts. BuildFrame first resets
 * the per-frame state in the shared context, then writes label and controller, chooses between a
 * full picture and a changed region, and places screen, narration and pointer. It then steps the
 * object timeline until nothing is left to do, pads to the wanted duration and clears the queued
 * depths. Frames must be built in order, because the choice of picture and the layers to remove
 * depend on the frames before.
 */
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
#include "scoring.h"
#include "screen_image.h"

namespace vidlomar {
namespace {

// Labels and the controller at the start of a frame.
void LabelsAndController(TBuildContext& context, int frame) {
    const TProjectSettings& project = context.env.engine.Settings().Project();
    const TControllerState& controller = context.controller;
    const bool first = frame == context.plan.firstFrame;
    // Jumps and the step buttons find a frame by this label, which is its number as text.
    if (controller.gotoUsed || controller.buttonsStyle || controller.stepButtons)
        context.output.swf.LowLib().WriteFrameLabel(std::to_string(frame));
    bool fits = true;
    if (controller.buttonsStyle || controller.stepButtons) {
        if (!project.StopButtons)
            WriteMarkerAction(context.output.swf, "[PLAY]");
        fits = context.controllerSteps.ControllerStep(
            context, first, frame, controller.buttonsStyle, controller.stepButtons);
    } else if (first) {
        // Without button styles or step buttons the controller is set up once, on the first frame.
        fits = context.controllerSteps.ControllerStep(context, true, -1, controller.buttonsStyle,
                                                      controller.stepButtons);
    }
    // A failed controller step cancels the build through the progress flag; BuildFrame still
    // finishes the frame and then returns false.
    if (!fits)
        context.env.progress.cancelled = true;
}

// The frame's narration: DefineSound, stop what still plays, start it.
void FrameAudio(TBuildContext& context, int frame, const TFrameRowValues& row) {
    // Cleared first, so that each early return below leaves the frame marked as silent and
    // BuildFrame skips the wait for the narration.
    context.timing.hasAudio = false;
    if (row.mp3Time == -1)
        return;
    TCaptureEngine& engine = context.env.engine;
    const std::optional<std::string> file = FrameAudioFile(FrameAudioBase(
        engine.Folders().ProjectFolder(), row.frameId, frame, engine.Settings().Project().Version));
    if (!file)
        return;
    TSWFSound sound(context.output.swf.LowLib(), context.output.soundAccess);
    try {
        if (sound.LoadFile(*file) == TSWFSound::kNoSound)
            return;
    } catch (const TSwfSoundFormatError&) {
        // The movie is built without it; the user learns which clip to mend.
        context.env.host.ShowMessage(BuildText("BuildAudioNotMp3", frame, *file));
        return;
    }
    // The ShowFrame puts the stop and the new sound's start into different SWF frames, so the stop
    // does not silence the new sound.
    WriteMarkerAction(context.output.swf, "[NOAUDIO]");
    context.output.swf.ShowFrame();
    sound.WriteStartSound();
    context.timing.hasAudio = true;
}

void AppendBandwidthRow(TSWFLowLib& low, std::vector<TBandwidthRow>& bandwidth, int frame) {
    const int64_t bytes = low.SizeSinceMark();
    TBandwidthRow row;
    row.Frame = frame;
    row.Audio = low.SoundBytesSinceMark();
    // Screen is all that is not sound, objects and pointer included: 5000 bytes with 1200 of sound
    // give 3800.
    row.Screen = bytes - row.Audio;
    row.FrameCount = low.FramesSinceMark();
    bandwidth.push_back(row);
}

}  // namespace

std::vector<int> OlderScreenDepths(int frame) {
    std::vector<int> depths;
    // A screen lies at its frame number plus 1, so depth `frame` holds the previous frame's
    // picture. Frame 12 yields depths 12 down to 3, frame 4 yields 4 down to 1.
    for (int depth = frame; depth >= 1 && depth > frame - 10; --depth)
        depths.push_back(depth);
    return depths;
}

std::vector<int> ScreenDepthsSince(int frame, int lastFull) {
    std::vector<int> depths;
    // With frame 12 and the last full picture at 8 this yields 12, 11, 10 and 9; depth 9 is that
    // full picture itself.
    for (int depth = frame; depth >= 1 && depth > lastFull; --depth)
        depths.push_back(depth);
    return depths;
}

int FrameDurationOf(int fps, int timingPercent) {
    // In 64 bits: a frame rate or percentage from a damaged file does not
    // overflow, and no frame is written longer than a movie can be.
    int64_t duration = std::max<int64_t>(1, int64_t{fps} * 4);
    // At 20 FPS the base is 80 frames, and a Timing of 50 makes it 40. A negative percentage gives
    // a negative duration, for which the padding loop in BuildFrame adds nothing.
    if (timingPercent != 0)
        duration = int64_t{timingPercent} * duration / 100;
    return static_cast<int>(std::clamp<int64_t>(duration, -kMaxFrameDuration, kMaxFrameDuration));
}

bool BuildFrame(TBuildContext& context, int frame) {
    TBuildEnvironment& env = context.env;
    TProjectSettings& project = env.engine.Settings().Project();
    TSWFLib& swf = context.output.swf;
    TScreenState& screens = context.screens;
    const bool first = frame == context.plan.firstFrame;
    context.timing.frame = frame;

    env.progress.StepWithStatus(BuildText("BuildFrameStatus", frame));
    // Comes before anything is placed, because it also removes objects the previous frame left on
    // screen.
    context.objectTimeline.StartFrame(context, frame);
    context.objects.clickBoxCounter = 0;
    context.objects.successSpriteId = -1;
    context.objects.failureSpriteId = -1;
    context.objects.continueLabel.clear();

    LabelsAndController(context, frame);
    if (first && context.controller.infoScreenWanted)
        context.controllerSteps.InfoScreen(context);
    // Read after the info screen, so the first frame's entry already counts the SWF frames written
    // up to here. A frame outside the map gets no entry.
    if (frame >= 0 && frame < static_cast<int>(env.state.frameStartMap.size()))
        env.state.frameStartMap[static_cast<size_t>(frame)] = swf.FrameCount();

    // How the screen is encoded. Exact pictures keep every changed pixel
    // exact, so they need no full picture every tenth frame to stay true.
    const bool exact = project.ExactPictures;
    // A changed region is drawn over the earlier layers, so it needs a previous picture that was
    // not a JPEG. Without exact pictures, frames 10, 20 and so on start afresh.
    screens.deltaAllowed =
        !first && (exact || frame % 10 != 0) && env.menu.changedRegions && !screens.previousWasJpeg;
    TFrameRowValues row = ReadFrameRow(context, frame);
    bool forceFull = row.format != 0 || (row.found && row.fullColor) || screens.previousWasJpeg;
    // Both tests above need the previous frame's value, so the flag may be cleared only now.
    screens.previousWasJpeg = false;
    // A build that starts later than frame 1 uses full pictures throughout.
    if (context.plan.firstFrame != 1)
        forceFull = true;
    if (forceFull)
        screens.deltaAllowed = false;

    // Set after label, controller and info screen, so that what they write lies before the mark.
    context.MarkFrameStart();
    context.timing.duration = FrameDurationOf(project.FPS, row.timing);
    context.timing.steps = 0;

    context.pointer.keystrokeCount = env.frameFiles.KeystrokeImageCount(frame);
    const TScreenImage image =
        MakeScreenImage(context, frame, row, forceFull, context.pointer.keystrokeCount > 0);
    env.progress.StepProgress();
    const std::vector<int> bitmapIds = DefineScreenBitmaps(swf, image, row.format == 2);

    if (first) {
        DefinePointerShapes(context);
        row = ReadFrameRow(context, frame);
    }
    // A changed region needs the layers below it and leaves them in place; a full picture replaces
    // them.
    if (!first && image.kind != TScreenKind::ChangedRegion) {
        for (const int depth :
             exact ? ScreenDepthsSince(frame, screens.lastFullFrame) : OlderScreenDepths(frame))
            swf.RemoveObject(depth);
    }
    // Must follow the removal above, which still needs the number of the previous full picture.
    if (image.kind != TScreenKind::ChangedRegion)
        screens.lastFullFrame = frame;
    const int shapeId = DefineScreenShape(swf, image, bitmapIds);
    if (first && project.LoadingScreen)
        swf.RemoveObject(context.plan.LoadingScreenDepth());
    // MovieFadeIn affects the first frame alone, while frame effects 1 and 2 fade in the picture
    // of each frame.
    const bool fade = (first && project.MovieFadeIn && !context.plan.quietBuild) ||
                      project.FrameEffect == 1 || project.FrameEffect == 2;
    PlaceScreenImage(swf, frame, shapeId, fade, project.FrameEffect);

    FrameAudio(context, frame, row);
    context.timing.audioPause = row.audioPause;
    StartPointer(context, frame);

    // The object timeline: the frame goes on while objects are on screen,
    // the pointer is on its way or an object waits to appear.
    ObjectTimelineStep(context, frame, false);
    // The step limit ends the loop even if an object's turn never comes. Objects still on screen
    // then are removed by the next frame's StartFrame.
    for (int step = 0; step < kMaxTimelineSteps; ++step) {
        if (!(context.objects.active > 0 || !context.pointer.arrived || context.objects.waiting) ||
            context.Cancelled())
            break;
        // The step runs before ShowFrame so that its changes appear in that SWF frame. The last
        // argument tells objects that the frame's own time is over, which rollover areas wait for.
        ObjectTimelineStep(context, frame, context.ElapsedInFrame() >= context.timing.duration);
        swf.ShowFrame();
    }
    while (context.ElapsedInFrame() < context.timing.duration)
        swf.ShowFrame();
    if (context.timing.audioPause && context.timing.hasAudio) {
        // An mp3Time of 3 asks for 60 SWF frames. Those already spent in this frame count towards
        // them.
        const int audioFrames = RoundHalfEven(row.mp3Time * 20);
        while (context.ElapsedInFrame() < audioFrames)
            swf.ShowFrame();
    }

    // Runs after all padding, so clips queued here, such as the feedback captions, stay usable to
    // the end of the frame. The list is then emptied, or the next frame would remove the same
    // depths again.
    for (const int depth : context.objects.removals)
        swf.RemoveObject(depth);
    context.objects.removals.clear();
    EndPointer(swf, context.pointer, context.plan.PointerDepth());

    const bool last = frame == context.plan.lastFrame;
    if (last) {
        if (project.MovieFadeOut && !context.plan.quietBuild)
            FadeOutMovie(swf, context.plan, project.BackColor);
        if (project.CloseBrowser)
            WriteMarkerAction(swf, CloseText(context.plan.target, env.state.fullScreenExport));
    }
    // Written after the closing fade, so the last frame's row includes it, but before the end
    // scripts below.
    AppendBandwidthRow(swf.LowLib(), env.bandwidth, frame);
    if (context.Cancelled())
        return false;
    if (last) {
        if (env.state.scoringUsed)
            context.objectTimeline.EndScoreScript(context);
        if (env.lessonEndMark)
            WriteLessonEnd(context);
        if (project.GoToURL && !project.EndURL.empty())
            WriteMarkerAction(swf, project.EndURL);
        if (!project.LoopMovie) {
            WriteMarkerAction(swf, "[STOP]");
            // Closes the SWF frame that holds the stop action.
            swf.ShowFrame();
        }
    }
    return true;
}

}  // namespace vidlomar
