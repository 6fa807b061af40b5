/*
 * Turns the open project into one SWF file: BuildMovie checks the project, fills a TBuildContext,
 * lets BuildFrame write frame after frame of the range, then saves the movie and reports its
 * figures. The context carries the plan, the growing movie and the controller's choices from step
 * to step. TMovieBuildState outlives the build, and its buildInProgress tells the next one whether
 * this one got to the end of the movie. The order counts: header and tags come before the frames,
 * and the object rows are reset before the first frame is built.
 */
#include "movie_builder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "archive/backup_archive.h"
#include "audio/mp3_conversion.h"
#include "audio/mp3_info.h"
#include "build_context.h"
#include "build_statistics.h"
#include "build_steps.h"
#include "build_texts.h"
#include "caption_renderer.h"
#include "engine/capture_engine.h"
#include "errors.h"
#include "frame_loop.h"
#include "frame_objects.h"
#include "framefiles/frame_files.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "fs/file_status.h"
#include "movie_interaction.h"
#include "paths/plain_name.h"
#include "preview_marks.h"
#include "program_sounds.h"
#include "projectlist/project_backup.h"
#include "strings/string_table.h"
#include "tablefile/frames_table_file.h"
#include "text/codepage1256.h"
#include "text/text_utils.h"
#include "writer/swf_errors.h"

namespace vidlomar {
namespace {

// Going over this only brings a warning once the save has been tried; 16000 itself brings none.
constexpr int kFrameLimit = 16000;

// The number of frames: frame rows are numbered 1 to N.
int HighestFrameNumber(TFrames& frames) {
    // The highest number is taken, not the number of rows, and rows of objects are passed over. An
    // empty result stays 0, which BuildMovie reports as no frames.
    int highest = 0;
    for (frames.First(); !frames.Eof(); frames.Next()) {
        if (frames.Field(TFrameField::SubFrameID).AsInteger() == kFrameRowSubFrameID)
            highest = std::max(highest, frames.Field(TFrameField::FrameNumber).AsInteger());
    }
    return highest;
}

TSoundFileAccess StoreSoundAccess() {
    return {.convertWavToMp3 =
                [](const std::string& name) { return ConvertWavToMp3(name).Mp3FileName; },
            .readMp3Format = [](const std::string& name) -> std::optional<TMp3Format> {
                // A file in which no MP3 frames are found gives no format, rather than one with
                // meaningless numbers.
                const TMp3Info info = ReadMp3Info(name);
                if (!info.HasFrames())
                    return std::nullopt;
                return TMp3Format{info.SampleRateHz, info.ChannelMode};
            }};
}

bool SomeStylePictureExists(const std::string& graphicsFolder, const std::string& style) {
    // With the error code a missing or unreadable folder ends the loop and gives false instead of
    // throwing.
    std::error_code error;
    for (std::filesystem::directory_iterator it(graphicsFolder, error), end; !error && it != end;
         it.increment(error)) {
        // The hyphen belongs to the match: style "Blue" finds "Blue-preview.bmp" but not
        // "Blueish-preview.bmp".
        if (it->path().filename().string().rfind(style + "-", 0) == 0)
            return true;
    }
    return false;
}

bool StepButtonPictureExists(const std::string& graphicsFolder, const std::string& style) {
    // Both spellings, "up" and "Up", are tried because file names may be case-sensitive.
    for (const char* name : {"-forwardButtonup.bmp", "-forwardButtonUp.bmp",
                             "-forwardtransButtonup.bmp", "-forwardtransButtonUp.bmp"}) {
        if (IsRegularFile(graphicsFolder + style + name))
            return true;
    }
    return false;
}

// Resets the objects' build state and finds whether a box jumps to a frame.
bool ResetRowsAndFindGoto(TFrames& frames) {
    bool gotoUsed = false;
    const int32_t goToFrame = static_cast<int32_t>(TFrameAction::GoToFrame);
    // Goes through the whole table, also when only a few frames are built, so gotoUsed may come
    // from a box outside the range. No early exit once one is found: the remaining rows still need
    // their reset.
    for (frames.First(); !frames.Eof(); frames.Next()) {
        frames.Edit();
        frames.Field(TFrameField::Anim).SetInteger(0);
        frames.Field(TFrameField::TimeAnim).SetInteger(0);
        frames.Field(TFrameField::ObMode).SetInteger(0);
        frames.Post();
        const TField type = frames.Field(TFrameField::Type);
        // Type may be null, so that is tested before its number is compared.
        const bool box =
            !type.IsNull() && (type.AsInteger() == static_cast<int32_t>(TObjectKind::ClickBox) ||
                               type.AsInteger() == static_cast<int32_t>(TObjectKind::TextEntryBox));
        if (box && (frames.Field(TFrameField::Action).AsInteger() == goToFrame ||
                    frames.Field(TFrameField::Action2).AsInteger() == goToFrame))
            gotoUsed = true;
    }
    return gotoUsed;
}

// The progress and the host's build state: shown at the start, and taken
// back at the end, also when the build fails on the way.
class TBuildShown {
  public:
    // A quiet build leaves the window hidden, but the status text and the host's BuildStarted
    // still go out.
    TBuildShown(TBuildEnvironment& env, bool quiet) : env_(env), quiet_(quiet) {
        if (!quiet_)
            env_.progress.Show();
        env_.progress.ShowStatus(Str("BuildPleaseWait"));
        env_.host.BuildStarted(quiet_);
    }
    ~TBuildShown() { Finish(); }
    TBuildShown(const TBuildShown&) = delete;
    TBuildShown& operator=(const TBuildShown&) = delete;
    void Finish() {
        // Finish runs once by call and again from the destructor; the flag keeps the host from
        // being told twice.
        if (done_)
            return;
        done_ = true;
        env_.host.BuildFinished(quiet_);
        if (!quiet_)
            env_.progress.Hide();
    }

  private:
    TBuildEnvironment& env_;
    bool quiet_;
    bool done_ = false;
};

// The caption styles that were missing or broken in this build, in one
// message.
void ShowCaptionStyleProblems(TBuildEnvironment& env) {
    if (!env.captionRenderer)
        return;
    std::string text;
    for (const std::string& problem : env.captionRenderer->TakeStyleProblems())
        text += (text.empty() ? "" : "\n") + problem;
    if (!text.empty())
        env.host.ShowMessage(text);
}

}  // namespace

// Returns false without a message when the table is not open. An unreadable picture of frame 1
// leaves by TFileError instead, with buildInProgress still set.
bool BuildMovie(TBuildEnvironment& env, const std::string& outputPath, TFrameRange range,
                BuildTarget target) {
    TMovieBuildState& state = env.state;
    TCaptureEngine& engine = env.engine;
    TProjectSettings& project = engine.Settings().Project();

    state.linkedMovies.clear();
    state.scoringUsed = false;
    state.questionCount = 0;
    state.pageScripts.clear();
    state.pageScriptCount = 0;
    if (!env.frames.Active())
        return false;
    const int frameCount = env.frames.IsEmpty() ? 0 : HighestFrameNumber(env.frames);
    if (frameCount < 1) {
        env.host.ShowMessage(Str("BuildNoFrames"));
        return false;
    }

    // The name is checked first, so a style name that is not a plain file name is never joined to
    // the graphics folder.
    const bool styleFound =
        IsPlainFileName(project.Playbackstyle) &&
        IsRegularFile(engine.Folders().GraphicsFolder() + project.Playbackstyle + "-preview.bmp");
    // A style of which nothing is there is simply not shown; one with some
    // pictures but no preview, or a name that leads elsewhere, is told.
    const bool styleMissing =
        !styleFound && project.Playbackcontrolpos != 0 && !project.Playbackstyle.empty() &&
        (!IsPlainFileName(project.Playbackstyle) ||
         SomeStylePictureExists(engine.Folders().GraphicsFolder(), project.Playbackstyle));
    // This changes the project's own setting, not a copy for this build. styleMissing has to be
    // worked out before it, since it asks whether a controller was wanted.
    if (!styleFound)
        project.Playbackcontrolpos = 0;
    // A failed backup is shown to the user but does not stop the build.
    if (!project.BackedUp) {
        try {
            WriteAutoBackup(engine);
        } catch (const TArchiveError& e) {
            env.host.ShowMessage(e.what());
        } catch (const TFileError& e) {
            env.host.ShowMessage(e.what());
        }
    }

    // Declared before frameObjects, which keeps a reference to it, and so destroyed after it. Both
    // serve only where the environment brings no steps of its own.
    TMovieInteraction interaction;
    TFrameObjects frameObjects(env.captionRenderer,
                               env.interactionSteps ? *env.interactionSteps : interaction);
    TControllerSteps noController;
    TBuildContext context(env, env.objectTimeline ? *env.objectTimeline : frameObjects,
                          env.controllerSteps ? *env.controllerSteps : noController);
    context.output.soundAccess = StoreSoundAccess();
    context.output.path = outputPath;
    context.plan.target = target;
    context.plan.projectFrames = frameCount;
    context.plan.firstFrame = range.First();
    context.plan.lastFrame = range.LastOf(frameCount);
    context.plan.quietBuild = range.Quiet();
    context.controller.styleMissing = styleMissing;

    // From here on each way out, exceptions included, hides the progress and tells the host.
    TBuildShown shown(env, range.Quiet());

    context.screens.quickPreview = env.menu.reuseCachedScreens;
    // Must be read before the flag is set again below. A complete rebuild then turns the cached
    // screens off.
    if (state.buildInProgress)
        engine.UserFlags().SetCompleteRebuild(true);  // the last build never finished
    state.buildInProgress = true;
    if (engine.UserFlags().CompleteRebuild())
        context.screens.quickPreview = false;
    if (!context.screens.quickPreview)
        env.progress.SetCaption(Str("BuildCaption"));

    // Frame 1 sets the stage size even when the range starts later.
    const std::optional<TBitmapSize> size = engine.FramePictureSize(1);
    if (!size)
        throw TFileError(env.frameFiles.FramePicturePath(1), "Cannot read the frame picture");
    context.plan.movieWidthPx = size->Width;
    context.plan.movieHeightPx = size->Height;
    state.movieWidth = size->Width;
    state.movieHeight = size->Height;
    state.MovieStats.MovieWidth = size->Width;
    state.MovieStats.MovieHeight = size->Height;
    state.MovieStats.DimensionsText =
        std::to_string(size->Width) + " x " + std::to_string(size->Height);
    state.MovieStats.FrameRateText = std::to_string(project.FPS) + " fps";
    // Starts at a tenth of the stage's pixels: 800 x 600 gives 48000. The cast widens before
    // multiplying, so a large picture cannot overflow int.
    context.screens.lastFullSize = static_cast<int64_t>(size->Width) * size->Height / 10;

    TSWFLib& swf = context.output.swf;
    swf.SetHeader(Twips::FromPixels(size->Width), Twips::FromPixels(size->Height), 20, 4);
    swf.AddStringTag("Vidlomar3.0", 999);
    swf.AddStringTag(std::to_string(project.ProjectBuildNumber), 998);
    swf.AddStringTag(Utf8ToCp1256(outputPath), 997);
    swf.AddStringTag(Utf8ToCp1256(project.Name), 996);
    // Raised after the tag is written: a project at 7 marks this movie 7 and the next one 8. A
    // build that fails later has used up its number too.
    ++project.ProjectBuildNumber;
    const uint32_t back = static_cast<uint32_t>(project.BackColor);
    swf.SetBackgroundColor(RedOf(back), GreenOf(back), BlueOf(back));
    if (env.previewMarks)
        AddPreviewMarks(swf);

    // A preference that is off leaves the sound unloaded; PlayKeystrokes, for one, tests keySound
    // before starting it.
    if (env.preferences.RecordClicks)
        context.output.clickSound = LoadProgramSound(context.output, env.host, "mouse.mp3");
    if (env.preferences.PlayKeyClicks)
        context.output.keySound = LoadProgramSound(context.output, env.host, "keyClick.mp3");
    if (!range.Quiet() && project.LoadingScreen)
        context.controllerSteps.LoadingScreen(context);

    // Upper case makes the search for the two words independent of how the style name is written.
    // Step button pictures are looked for only when the style is not a "BUTTONS" one.
    const std::string style = ToUpperAscii(project.Playbackstyle);
    context.controller.buttonsStyle = style.find("BUTTONS") != std::string::npos;
    if (!context.controller.buttonsStyle && IsPlainFileName(project.Playbackstyle))
        context.controller.stepButtons =
            StepButtonPictureExists(engine.Folders().GraphicsFolder(), project.Playbackstyle);
    context.controller.verticalController = style.find("VERTICAL") != std::string::npos;

    // Has to come before the frame loop, so that no object starts with the Anim, TimeAnim or
    // ObMode an earlier build left behind.
    context.controller.gotoUsed = ResetRowsAndFindGoto(env.frames);
    if (context.plan.firstFrame != 1)
        context.screens.quickPreview = false;
    swf.LowLib().MarkSize();
    env.bandwidth.clear();
    // One entry more than there are frames, so that a frame number is its own index: 5 frames give
    // 6 entries, and entry 0 belongs to no frame.
    state.frameStartMap.assign(static_cast<size_t>(frameCount) + 1, 0);
    state.firstBuiltFrame = context.plan.firstFrame;
    state.lastBuiltFrame = context.plan.lastFrame;
    env.progress.SetStepCount(2 * (context.plan.lastFrame - context.plan.firstFrame));
    env.frameFiles.RestartKeystrokeImages();

    bool finished = true;
    try {
        // A range starting past the end, such as frame 8 of 5, has lastFrame 5 and makes no turn;
        // the movie is still ended and saved.
        for (int frame = context.plan.firstFrame; frame <= context.plan.lastFrame; ++frame) {
            // False ends the loop but not the build: what was written so far is still closed and
            // saved, and only the result turns false.
            if (!BuildFrame(context, frame)) {
                finished = false;
                break;
            }
        }
    } catch (const TSwfLimitError& e) {
        // The movie cannot be written as it is; nothing of it is saved.
        state.fullScreenExport = false;
        // buildInProgress stays set on this way out, so the next build is a complete rebuild.
        env.host.ShowMessage(e.Limit() == TSwfLimitError::TLimit::FrameCount
                                 ? BuildText("BuildTooManyFrames", TSWFLowLib::kMaxFrameCount)
                                 : BuildText("BuildFrameOutOfBounds", context.timing.frame));
        return false;
    }

    ShowCaptionStyleProblems(env);
    // Building frames 3 to 7 of 10 asks the next build for a complete rebuild; 1 to 10 withdraws
    // the request.
    engine.UserFlags().SetCompleteRebuild(
        !(context.plan.firstFrame == 1 && context.plan.lastFrame == frameCount));
    swf.WriteEnd();
    state.buildInProgress = false;
    // A project without a path has no file to back up. A failure here is only shown, and the movie
    // is still saved.
    if (context.plan.lastFrame > 2 && !engine.ProjectFile().Path().empty()) {
        try {
            BackupFramesTable(engine.ProjectFile().Path());
        } catch (const TFileError& e) {
            env.host.ShowMessage(e.what());
        }
    }

    // Taken after WriteEnd, so the end of the movie is counted, and before saving, so the figures
    // are there even if the file cannot be written.
    TMovieFigures figures;
    figures.totalBytes = swf.FiguresFileSize();
    figures.audioBytes = swf.SoundBytes();
    figures.swfFrames = swf.FrameCount();
    FillMovieStats(state.MovieStats, figures);

    bool saved = true;
    try {
        swf.SaveToFile(outputPath);
    } catch (const TFileError&) {
        saved = false;
    }
    // A save that threw and one that left no regular file behind end in the same message.
    if (!saved || !IsRegularFile(outputPath)) {
        saved = false;
        env.host.ShowMessage(BuildText("BuildCannotSave", outputPath));
    }

    // Called here rather than left to the destructor, so that the progress is gone before the
    // warning and the movie's information appear.
    shown.Finish();
    if (figures.swfFrames > kFrameLimit)
        env.host.ShowFrameLimitWarning();

    state.fullScreenExport = false;
    project.Info = MovieInfoText(state.MovieStats, size->Width, size->Height);
    env.host.ShowMovieInfo(Str("MovieInfoHeading"), project.Info);
    // A cancel noticed only after the last frame also makes the result false, though the file is
    // there.
    return finished && saved && !context.Cancelled();
}

}  // namespace vidlomar
