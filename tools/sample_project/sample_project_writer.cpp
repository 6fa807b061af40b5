/*
 * Turns an in-memory project description into a complete project on disk by driving the store's
 * own engine, table and file writers. The pictures are checked first, then the home folder is
 * switched for the lifetime of the engine, and any project of the same name is deleted before the
 * new one starts. Each frame then writes its files, its own row and its objects' rows, in that
 * order, sharing one frames table and one engine. The project file is saved last, when the frame
 * counts are known.
 */
#include "sample_project_writer.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#include "audio/audio_file_names.h"
#include "audio/lame_encoder.h"
#include "audio/mp3_conversion.h"
#include "audio/mp3_info.h"
#include "capture/captured_frame_row.h"
#include "engine/capture_engine.h"
#include "errors.h"
#include "framefiles/frame_files.h"
#include "framefiles/keystroke_records.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "gfx/gfx_errors.h"
#include "image/bmp_file.h"
#include "paths/home_folder.h"

namespace vidlomar::sample {
namespace {

namespace fs = std::filesystem;

// The store finds its home folder through the environment; this points it at
// the sample's folder for one call.
class THomeFolderScope {
  public:
    // Keeps the old value as a std::string, because the pointer from getenv may no longer be valid
    // once setenv has changed the variable.
    explicit THomeFolderScope(const std::string& folder) {
        if (const char* old = std::getenv("VIDLOMAR_HOME"))
            saved_ = old;
        ::setenv("VIDLOMAR_HOME", folder.c_str(), 1);
    }
    // Runs on exceptions too, so a failed write still puts the environment back. An empty saved_
    // means the variable was not set before, and it is then removed rather than set to an empty
    // text.
    ~THomeFolderScope() {
        if (saved_)
            ::setenv("VIDLOMAR_HOME", saved_->c_str(), 1);
        else
            ::unsetenv("VIDLOMAR_HOME");
    }
    // A copy would restore the variable a second time, at the end of its own lifetime.
    THomeFolderScope(const THomeFolderScope&) = delete;
    THomeFolderScope& operator=(const THomeFolderScope&) = delete;

  private:
    std::optional<std::string> saved_;
};

// Fixed seeds: the same project gets the same UniqueIDs and data folder. The
// raw output of mt19937 is the same with every standard library.
TUniqueIdSource FixedUniqueIds() {
    // Held by shared_ptr because std::function copies its callable: copies of the source then
    // continue one sequence instead of each repeating it from the start.
    auto generator = std::make_shared<std::mt19937>(20061);
    return [generator]() {
        return static_cast<int32_t>(kMinUniqueID + (*generator)() % kMaxUniqueID);
    };
}

std::function<int()> FixedFolderNumbers() {
    // Shared between copies of the function for the same reason as the generator above; the first
    // call returns 24680, the next 24681.
    auto next = std::make_shared<int>(24680);  // five digits; the engine skips taken names
    return [next]() { return (*next)++; };
}

// Called before anything is created or deleted, so a rejected picture leaves an existing project
// of the same name untouched. With no frames the loop does not run, and front() is never reached.
void CheckPictures(const TSampleProject& project) {
    for (size_t i = 0; i < project.frames.size(); ++i) {
        const TBitmap& picture = project.frames[i].picture;
        const TBitmap& first = project.frames.front().picture;
        if (picture.Empty() || picture.BitsPerPixel != 24 || picture.Width != first.Width ||
            picture.Height != first.Height)
            throw TBitmapFormatError(
                "Sample frame " + std::to_string(i + 1) +
                ": the picture is not 24-bit or not of the first frame's size");
    }
}

// Each screen is compared with the one before, starting from the frame's
// picture, as the recording compares each grab with the screen last stored.
void WriteKeystrokeScreens(TFrameFiles& files, int frameId, const TSampleFrame& frame) {
    if (frame.keystrokes.empty())
        return;
    // A copy, since this picture moves forward from screen to screen while the frame's own must
    // stay as it is.
    TBitmap last = frame.picture;
    TKeystrokeStream stream;
    for (const TBitmap& screen : frame.keystrokes) {
        // The sample is const, so the record is built from a working copy.
        TBitmap grabbed = screen;
        AppendKeystrokeRecord(last, grabbed, stream);
    }
    // Screens that all equal their predecessor leave the stream empty, and the frame then gets no
    // keystroke file.
    if (!stream.Empty())
        files.WriteKeystrokes(frameId, stream);
}

// The WAV stays beside its clip, as after a narration was recorded. Returns
// the clip's length in seconds.
double WriteNarration(TCaptureEngine& engine, int frameId, const std::string& wavPath) {
    // The name depends on the project folder and on the project's Version, so the engine must have
    // started the project before this runs.
    const std::string base = FrameAudioBase(engine.Folders().ProjectFolder(), frameId, frameId,
                                            engine.Settings().Project().Version);
    // With an error_code the copy reports failure here instead of throwing filesystem_error, so
    // callers see the store's TFileError.
    std::error_code error;
    fs::copy_file(wavPath, base + ".wav", fs::copy_options::overwrite_existing, error);
    if (error)
        throw TFileError(wavPath, "Cannot copy the narration: " + error.message());
    const TMp3Conversion converted = ConvertWavToMp3(base + ".wav");
    if (!converted.Error.empty())
        throw TMp3EncodeError(converted.Error + " (" + wavPath + ")");
    // The length is read back from the encoded clip, not from the WAV: 2500 ms gives 2.5.
    return static_cast<double>(ReadMp3Info(converted.Mp3FileName).LengthMs) / 1000.0;
}

// The fields a captured frame's row gets; the sample's own values only where
// they differ from what a recording leaves (null reads as 0 or false).
void AppendFrameRow(TFrames& table, int frameId, const TSampleFrame& frame,
                    std::optional<double> mp3Seconds) {
    table.Append();
    // Comes before the single fields below, so that the sample's values are the ones that remain
    // in the row.
    FillCapturedFrameRow(table, frameId, frame.mouseX, frame.mouseY, frame.sounds);
    table.Field(TFrameField::MouseActive).SetBoolean(frame.mouseActive);
    if (frame.straightPath)
        table.Field(TFrameField::StraightPath).SetBoolean(true);
    if (frame.cursor != 0)
        table.Field(TFrameField::Cursor).SetInteger(frame.cursor);
    if (frame.timing != 0)
        table.Field(TFrameField::Timing).SetInteger(frame.timing);
    if (frame.format != 0)
        table.Field(TFrameField::Format).SetInteger(frame.format);
    // Without narration the field is not touched, which keeps "no clip" apart from a clip of
    // length 0.
    if (mp3Seconds)
        table.Field(TFrameField::MP3Time).SetFloat(*mp3Seconds);
    table.Post();
}

// Must run between Append and Post of the object's row. Several of these columns, such as Cursor,
// StraightPath and MP3Time, are also filled for frame rows, so their meaning depends on the type
// of the row.
void WriteBoxFields(TFrames& table, const TSampleObject& object) {
    table.Field(TFrameField::Action).SetInteger(object.action);
    table.Field(TFrameField::Action2).SetInteger(object.action2);
    table.Field(TFrameField::URLWin).SetInteger(object.urlWin);
    table.Field(TFrameField::Cursor).SetInteger(object.cursor);
    table.Field(TFrameField::Parameter).SetString(object.parameter);
    table.Field(TFrameField::URL2).SetString(object.url2);
    table.Field(TFrameField::URLWin2).SetInteger(object.urlWin2);
    table.Field(TFrameField::Parameter2).SetString(object.parameter2);
    table.Field(TFrameField::MouseX).SetInteger(object.mouseX);
    table.Field(TFrameField::FullColor).SetBoolean(object.fullColor);
    table.Field(TFrameField::StraightPath).SetBoolean(object.straightPath);
    table.Field(TFrameField::Active).SetBoolean(object.active);
    table.Field(TFrameField::Sounds).SetInteger(object.sounds);
    table.Field(TFrameField::MP3Time).SetFloat(object.mp3Time);
}

// The objects' rows after their frame's, and the pictures of image objects.
void AppendObjectRows(TFrames& table, TCaptureEngine& engine, int frameId,
                      const TSampleFrame& frame) {
    std::vector<TBookmark> rows;
    std::vector<int32_t> uniqueIds;
    // Starts at the frame row's own number and is raised before use, so the first object gets the
    // number after it: on frame 3 the objects are named Frame3.2, Frame3.3 and so on.
    int subFrameId = kFrameRowSubFrameID;
    for (const TSampleObject& object : frame.objects) {
        table.Append();
        table.Field(TFrameField::FrameID).SetInteger(frameId);
        table.Field(TFrameField::FrameNumber).SetInteger(frameId);
        table.Field(TFrameField::SubFrameID).SetInteger(++subFrameId);
        table.Field(TFrameField::Type).SetInteger(object.type);
        // The editor finds an object by this name, so it is the program's own.
        table.Field(TFrameField::Name)
            .SetString("Frame" + std::to_string(frameId) + "." + std::to_string(subFrameId));
        table.Field(TFrameField::Left).SetInteger(object.left);
        table.Field(TFrameField::Top).SetInteger(object.top);
        table.Field(TFrameField::Width).SetInteger(object.width);
        table.Field(TFrameField::Height).SetInteger(object.height);
        table.Field(TFrameField::StartTime).SetInteger(object.startTime);
        table.Field(TFrameField::EndTime).SetInteger(object.endTime);
        table.Field(TFrameField::Timing).SetInteger(object.timing);
        table.Field(TFrameField::Transition).SetString(object.transition);
        table.Field(TFrameField::Transparency).SetInteger(object.transparency);
        table.Field(TFrameField::FillColour).SetInteger(object.fillColour);
        table.Field(TFrameField::FrameColour).SetInteger(object.frameColour);
        table.Field(TFrameField::FrameWidth).SetInteger(object.frameWidth);
        table.Field(TFrameField::Image).SetString(object.image);
        table.Field(TFrameField::Description).SetBytes(object.description);
        table.Field(TFrameField::TextAlign).SetInteger(object.textAlign);
        table.Field(TFrameField::AudioPause).SetBoolean(object.audioPause);
        if (object.type == static_cast<int>(TObjectKind::ClickBox) ||
            object.type == static_cast<int>(TObjectKind::TextEntryBox))
            WriteBoxFields(table, object);
        table.Post();
        // Both lists grow by one per object, so an object's place in frame.objects is also its
        // index in them. The UniqueID is read from the posted row.
        rows.push_back(table.GetBookmark());
        uniqueIds.push_back(table.Field(TFrameField::UniqueID).AsInteger());
        if (object.picture)
            SaveBmpFile(engine.Folders().ProjectFolder() + object.image, *object.picture);
    }
    // Links need a second pass, because an object may point to one later in the list: if object 0
    // links to object 2, that UniqueID exists only once the third row is posted.
    for (size_t i = 0; i < frame.objects.size(); ++i) {
        const std::optional<size_t> to = frame.objects[i].linkTo;
        // A link to a place outside the frame's list is ignored, and the row's Link stays unset.
        if (!to || *to >= uniqueIds.size())
            continue;
        table.GotoBookmark(rows[i]);
        table.Edit();
        table.Field(TFrameField::Link).SetInteger(uniqueIds[*to]);
        table.Post();
    }
}

}  // namespace

std::string WriteSampleProject(const std::string& homeFolder, const TSampleProject& project) {
    CheckPictures(project);
    if (!EnsureFolder(homeFolder))
        throw TFileError(homeFolder, "Cannot create the home folder");
    // Before the engine exists: it takes its folders from the home folder.
    const THomeFolderScope home(homeFolder);

    // Declared after the home folder scope, so the table, the engine and the file writer are
    // destroyed before the environment is restored.
    TFrames table(FixedUniqueIds());
    table.Open();
    TCaptureEngine engine;
    engine.Operations().SetFramesTable(&table);
    engine.Folders().SetFolderNumberSource(FixedFolderNumbers());
    TFrameFiles files(engine);

    const std::string projectFile = engine.Folders().ProjectsFolder() + project.name + ".vqp";
    // Has to precede StartNewProject. Removing the old data folder also frees its number, so a
    // repeated run can take 24680 again.
    engine.Folders().DeleteProject(projectFile);

    // A project without frames is allowed and has width 0.
    const int width = project.frames.empty() ? 0 : project.frames.front().picture.Width;
    engine.StartNewProject(project.name);
    // The defaults come first; the assignments after them replace those settings the sample
    // chooses itself.
    engine.ApplyNewRecordingDefaults(width);
    engine.Settings().Project().FPS = project.fps;
    engine.Settings().Project().MouseSpeed = project.mouseSpeed;
    engine.Settings().Project().MovieFadeIn = project.movieFadeIn;
    engine.Settings().Project().MovieFadeOut = project.movieFadeOut;
    engine.Settings().Project().FrameEffect = project.frameEffect;
    engine.Settings().Project().ShowMouse = true;
    engine.Settings().Project().ExactPictures = project.exactPictures;

    // Raised before use, so frames are numbered from 1 and the final value is also their count.
    int frameId = 0;
    for (const TSampleFrame& frame : project.frames) {
        ++frameId;
        files.WriteCapturedFrame(frameId, frame.picture);
        WriteKeystrokeScreens(files, frameId, frame);
        std::optional<double> mp3Seconds;
        if (frame.narrationWav)
            mp3Seconds = WriteNarration(engine, frameId, *frame.narrationWav);
        AppendFrameRow(table, frameId, frame, mp3Seconds);
        AppendObjectRows(table, engine, frameId, frame);
    }
    // After three frames the count and last id are 3 and the next number is 4; with no frames they
    // are 0, 0 and 1. Set before saving, so that the file is written with the final values.
    engine.Settings().Project().Frames = frameId;
    engine.Capture().SetLastFrameId(frameId);
    engine.Capture().SetNextFrameNumber(frameId + 1);
    engine.ProjectFile().SaveProject(projectFile, table, TProjectFileMode::Replace);
    return projectFile;
}

}  // namespace vidlomar::sample
