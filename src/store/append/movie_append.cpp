/*
 * Brings another saved movie into the open one, either by appending its frames or by adding its
 * objects and audio to the open frames of the same number. The constructor loads the other movie
 * into a separate engine and checks it. Stage then collects new rows, audio changes and file
 * changes without adding anything to the open table, and may be cancelled. Commit places the files
 * and writes the rows, and takes both back if the table work fails. The order is constructor,
 * Stage, Commit, with Stage and Commit accepted once.
 */
#include "append/movie_append.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "audio/audio_file_names.h"
#include "editing/object_kinds.h"
#include "editing/object_pictures.h"
#include "engine/capture_engine.h"
#include "engine/message_sink.h"
#include "errors.h"
#include "framefiles/frame_file_names.h"
#include "framefiles/frame_picture_file.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "fs/file_bytes.h"
#include "fs/file_status.h"
#include "ini/ini_file.h"
#include "paths/file_name.h"
#include "paths/home_folder.h"
#include "paths/plain_name.h"
#include "paths/same_path.h"
#include "project/project_settings.h"

namespace vidlomar {
namespace fs = std::filesystem;

namespace {

// Position of a field in a row's list of values, which is filled in the table's field order.
constexpr size_t kIndex(TFrameField field) {
    return static_cast<size_t>(FrameFieldIndex(field));
}

constexpr int32_t kActionGoToFrame = static_cast<int32_t>(TFrameAction::GoToFrame);

// A null cell or a value of another type reads as 0, so the code below treats 0 as "no value" for
// ids, links and jump targets.
int32_t IntegerOf(const TValue& value) {
    if (const auto* number = std::get_if<int32_t>(&value))
        return *number;
    return 0;
}

// Keeps the message a load would have shown, to carry it in the error.
class TKeptMessage final : public TMessageSink {
  public:
    // A later message replaces an earlier one; the last one ends up in the error.
    void ShowMessage(const std::string& text) override { text_ = text; }
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// Looks at the bytes in place, without a copy. No size means the picture could not be understood,
// which the callers report as damaged.
std::optional<TBitmapSize> PictureSizeOfFile(const std::string& bytes) {
    return FramePictureSizeOf(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// `other` is named first and `open` second. When the open movie has no frames, `open` is the size
// of the first appended frame instead.
std::string SizeMessage(const TBitmapSize& other, const TBitmapSize& open) {
    return "The screenshots are sized " + std::to_string(other.Width) + " x " +
           std::to_string(other.Height) + " compared to the current size of " +
           std::to_string(open.Width) + " x " + std::to_string(open.Height) +
           ". Therefore the movie cannot be appended";
}

}  // namespace

// The other movie, loaded by an engine of its own so that the open project
// is never touched.
struct TMovieImport::TOther {
    // Declared before the engine, which holds a pointer to it: members are destroyed in reverse
    // order, so the engine goes first.
    TFrames table;
    TCaptureEngine engine;
    std::string folder;
    int version = 0;
};

// Checks run from cheap to costly: an open project, a different path, an existing file, a known
// version, a full load, at least one frame, and last the picture size. A failed check throws
// TMovieImportError with its own problem kind, and the object is never made.
TMovieImport::TMovieImport(TCaptureEngine& engine, const std::string& otherProjectFile,
                           TMovieImportKind kind)
    : engine_(engine), kind_(kind), other_(std::make_unique<TOther>()) {
    movieName_ = FileNameOf(otherProjectFile);
    // "demo.abc" becomes "demo". A dot in first place is kept, so ".abc" stays whole rather than
    // becoming an empty name in the messages.
    if (const size_t dot = movieName_.rfind('.'); dot != std::string::npos && dot > 0)
        movieName_.resize(dot);
    TFrames* open = engine_.Operations().FramesTable();
    if (!open || !open->Active())
        throw TMovieImportError(TMovieImportProblem::NoOpenProject, "No movie is open");
    // Compared as paths rather than as text, and before loading, so the open project is not read a
    // second time as its own source.
    if (IsSamePath(otherProjectFile, engine_.ProjectFile().Path()))
        throw TMovieImportError(TMovieImportProblem::OpenProject,
                                "The movie " + Quoted(movieName_) +
                                    " is the open movie; it cannot be brought into itself");
    if (!IsRegularFile(otherProjectFile))
        throw TMovieImportError(TMovieImportProblem::Damaged,
                                "The project file " + Quoted(otherProjectFile) + " does not exist");
    const auto damaged = [this](const std::string& why) {
        return TMovieImportError(TMovieImportProblem::Damaged,
                                 "The movie " + Quoted(movieName_) + " cannot be read: " + why);
    };
    // A project file without a version entry counts as version 3.
    try {
        // The generation first: a newer one's table may not even load.
        const int version = LoadIniFile(otherProjectFile).ReadInteger("Project", "Version", 3);
        if (version < kVersionFrameNumberAudio || version > kVersionRecorded)
            throw TMovieImportError(
                TMovieImportProblem::OtherVersion,
                "The movie " + Quoted(movieName_) +
                    " was saved by another version of the program (project version " +
                    std::to_string(version) + ") and cannot be brought into this movie");
        TKeptMessage message;
        other_->table.Open();
        other_->engine.Operations().SetFramesTable(&other_->table);
        other_->engine.ProjectFile().SetMessageSink(&message);
        if (!other_->engine.ProjectFile().LoadProject(otherProjectFile, other_->table))
            throw damaged(message.Text());
        // The message object ends with this block while the engine lives on, so the pointer to it
        // is taken back.
        other_->engine.ProjectFile().SetMessageSink(nullptr);
    } catch (const TMovieImportError&) {
        // Passes the errors thrown above through unchanged; the handler below would turn a version
        // error into a damaged one.
        throw;
    } catch (const std::exception& error) {
        // File, table file and value errors all say the same to the user.
        throw damaged(error.what());
    }
    const TProjectSettings& settings = other_->engine.Settings().Project();
    // Version and folder of the other movie are kept because its audio file names depend on both.
    other_->version = settings.Version;
    other_->folder = HomeFolder() + settings.Folder + "/";

    TFrames& table = other_->table;
    table.SetIndexFieldNames(kByFrameNumberAndSubFrame);
    for (table.First(); !table.Eof(); table.Next()) {
        // Only frame rows count here; objects have a higher SubFrameID. The result is the highest
        // frame number, not the number of rows, and 0 means there is no frame.
        if (table.Field(TFrameField::SubFrameID).AsInteger() <= kFrameRowSubFrameID)
            otherFrames_ =
                std::max(otherFrames_, table.Field(TFrameField::FrameNumber).AsInteger());
    }
    if (otherFrames_ == 0)
        throw TMovieImportError(TMovieImportProblem::NoFrames,
                                "The movie " + Quoted(movieName_) + " has no frames");
    dataFolder_ = engine_.Folders().ProjectFolder();
    // An import brings no frame pictures, and an open movie without frames has no size to compare
    // with, so both are finished here.
    if (kind_ != TMovieImportKind::AppendFrames || engine_.Settings().Project().Frames == 0)
        return;
    // The first frame tells at once, before any file is copied.
    other_->engine.Operations().LocateFrame(1);
    const std::string first = FrameFileName(
        other_->folder, other_->table.Field(TFrameField::FrameID).AsInteger(), kFramePictureExt);
    std::optional<TBitmapSize> otherSize;
    try {
        otherSize = PictureSizeOfFile(ReadFileBytes(first));
    } catch (const TFileError& error) {
        throw damaged(error.what());
    }
    if (!otherSize)
        throw damaged("the picture of frame 1 is damaged: " + first);
    const std::optional<TBitmapSize> openSize = engine_.FramePictureSize(1);
    if (!openSize)
        throw TMovieImportError(TMovieImportProblem::Damaged,
                                "The picture of frame 1 of the open movie cannot be read");
    // Only frame 1 is compared now. StageAppend compares the remaining frames as it reads them.
    if (otherSize->Width != openSize->Width || otherSize->Height != openSize->Height)
        throw TMovieImportError(TMovieImportProblem::SizeDiffers,
                                SizeMessage(*otherSize, *openSize));
}

// Defaulted here, where TOther is a complete type that the unique_ptr can delete.
TMovieImport::~TMovieImport() = default;

// The constructor has already refused an engine without an active table, so the pointer is
// followed without a check.
TFrames& TMovieImport::Table() const {
    return *engine_.Operations().FramesTable();
}

// Counts rows, objects included, because the progress callback is called once per row and not once
// per frame.
int TMovieImport::StepCount() const {
    return other_->table.RecordCount();
}

// Returns false when the progress callback cancels and throws when reading fails. Either way the
// staged files, rows and audio changes are dropped first.
bool TMovieImport::Stage(const TMovieImportProgress& progress) {
    if (staged_)
        throw std::logic_error("the movie was staged already");
    // Set before any work, so a run that failed or was cancelled cannot be repeated on the same
    // object.
    staged_ = true;
    int done = 0;
    try {
        if (kind_ == TMovieImportKind::AppendFrames)
            StageAppend(progress, done);
        else
            StageImport(progress, done);
    } catch (...) {
        files_.Discard();
        rows_.clear();
        audioChanges_.clear();
        throw;
    }
    // The staging methods report a cancel by setting the count to -1, which a normal run never
    // reaches.
    if (done < 0) {
        files_.Discard();
        rows_.clear();
        audioChanges_.clear();
        return false;
    }
    // Runs only when all rows are collected, since a link may point to an object that comes later
    // in the list.
    RenumberObjects(rows_);
    return true;
}

// Copies the other movie's frames behind the open ones. Frame rows get a fresh FrameID and their
// files are staged under it; object rows then follow their frame through newIds.
void TMovieImport::StageAppend(const TMovieImportProgress& progress, int& done) {
    TFrames& open = Table();
    const int openFrames = engine_.Settings().Project().Frames;
    const int openVersion = engine_.Settings().Project().Version;
    const std::optional<TBitmapSize> openSize =
        openFrames > 0 ? engine_.FramePictureSize(1) : std::nullopt;
    std::optional<TBitmapSize> size = openSize;

    // Starts from the larger of the last id handed out and the highest id in the table. With 12
    // and 15, the first id tried is 16.
    int32_t nextId = engine_.Capture().LastFrameId();
    open.ForEachStoredRow([&](TBookmark, const TPackedCells& cells) {
        nextId = std::max(
            nextId, IntegerOf(cells.Value(static_cast<size_t>(kIndex(TFrameField::FrameID)))));
    });
    // A FrameID whose files a deleted frame left behind is not taken over.
    const auto taken = [&](int32_t id) {
        // A picture, thumbnail, keystroke or audio file on disk is enough to make an id count as
        // taken.
        for (const std::string_view ext : {kFramePictureExt, kThumbnailExt, kKeystrokeExt})
            if (PathExists(FrameFileName(dataFolder_, id, ext)))
                return true;
        return FrameAudioFile(FrameAudioBase(dataFolder_, id, id, openVersion)).has_value();
    };

    TFrames& table = other_->table;
    // This order puts a frame row ahead of its objects, so newIds already knows the frame when the
    // objects arrive.
    table.SetIndexFieldNames(kByFrameNumberAndSubFrame);
    const int total = table.RecordCount();
    std::unordered_map<int32_t, int32_t> newIds;  // the other movie's frame number -> FrameID
    for (table.First(); !table.Eof(); table.Next()) {
        std::vector<TValue> values;
        values.reserve(static_cast<size_t>(table.FieldCount()));
        for (int i = 0; i < table.FieldCount(); ++i)
            values.push_back(table.Field(i).Value());
        const int32_t otherNumber = IntegerOf(values[kIndex(TFrameField::FrameNumber)]);
        // With 10 open frames, frame 3 of the other movie becomes frame 13.
        const int32_t newNumber = openFrames + otherNumber;
        const int32_t subFrameId = IntegerOf(values[kIndex(TFrameField::SubFrameID)]);
        if (subFrameId <= kFrameRowSubFrameID) {
            const int32_t otherId = IntegerOf(values[kIndex(TFrameField::FrameID)]);
            // Steps on at least once, so two appended frames cannot get the same id, and further
            // while files are in the way.
            do
                ++nextId;
            while (taken(nextId));
            const int32_t newId = nextId;
            const std::string picture = FrameFileName(other_->folder, otherId, kFramePictureExt);
            std::string bytes;
            try {
                bytes = ReadFileBytes(picture);
            } catch (const TFileError& error) {
                throw TMovieImportError(TMovieImportProblem::Damaged,
                                        "The movie " + Quoted(movieName_) +
                                            " cannot be read: frame " +
                                            std::to_string(otherNumber) + ": " + error.what());
            }
            const std::optional<TBitmapSize> frameSize = PictureSizeOfFile(bytes);
            if (!frameSize)
                throw TMovieImportError(
                    TMovieImportProblem::Damaged,
                    "The movie " + Quoted(movieName_) + " cannot be read: the picture of frame " +
                        std::to_string(otherNumber) + " is damaged: " + picture);
            // Without a size from the open movie, the first appended frame sets the size that the
            // later ones must match.
            if (!size)
                size = frameSize;
            if (frameSize->Width != size->Width || frameSize->Height != size->Height)
                throw TMovieImportError(TMovieImportProblem::SizeDiffers,
                                        SizeMessage(*frameSize, *size));
            // File changes go through files_ and not straight to the folder, so that Discard or
            // Revert can undo them as a whole.
            files_.Stage(FrameFileName(dataFolder_, newId, kFramePictureExt), bytes);
            for (const std::string_view ext : {kKeystrokeExt, kKeystrokeCountExt, kThumbnailExt}) {
                const std::string from = FrameFileName(other_->folder, otherId, ext);
                // These companion files are optional. One that is absent is passed over, unlike
                // the picture, whose absence ends the append.
                if (IsRegularFile(from))
                    files_.Stage(FrameFileName(dataFolder_, newId, ext), ReadFileBytes(from));
            }
            // A movie cache left under this id by a deleted frame is not this frame's.
            if (PathExists(FrameFileName(dataFolder_, newId, kCacheExt)))
                files_.StageRemoval(FrameFileName(dataFolder_, newId, kCacheExt));
            StageAudio(otherId, otherNumber, newId, newNumber);
            newIds[otherNumber] = newId;
            highestNewFrameId_ = std::max(highestNewFrameId_, newId);
            ++appendedFrames_;
            values[kIndex(TFrameField::FrameID)] = newId;
            values[kIndex(TFrameField::FrameNumber)] = newNumber;
            values[kIndex(TFrameField::SubFrameID)] = kFrameRowSubFrameID;
            values[kIndex(TFrameField::Name)] = "Frame " + std::to_string(newNumber);
            rows_.push_back({std::move(values)});
        } else if (const auto frame = newIds.find(otherNumber); frame != newIds.end()) {
            // The SubFrameID stays as it was, because the frame is new and has no other objects to
            // collide with. An object whose frame number had no frame row does not get here and is
            // left out.
            values[kIndex(TFrameField::FrameID)] = frame->second;
            values[kIndex(TFrameField::FrameNumber)] = newNumber;
            values[kIndex(TFrameField::Name)] = ObjectName(frame->second, subFrameId);
            const int32_t type = IntegerOf(values[kIndex(TFrameField::Type)]);
            if (HasPictureFile(type)) {
                const auto* name = std::get_if<std::string>(&values[kIndex(TFrameField::Image)]);
                if (name && !name->empty())
                    values[kIndex(TFrameField::Image)] = StageObjectPicture(*name);
            }
            // "Go to frame" meant a frame of the appended movie.
            if (IntegerOf(values[kIndex(TFrameField::Action)]) == kActionGoToFrame &&
                IntegerOf(values[kIndex(TFrameField::Cursor)]) > 0)
                values[kIndex(TFrameField::Cursor)] =
                    IntegerOf(values[kIndex(TFrameField::Cursor)]) + openFrames;
            // The second action keeps its target frame in URLWin2 instead of Cursor. With 10 open
            // frames, a target of 4 becomes 14; a target of 0 or null is left alone.
            if (IntegerOf(values[kIndex(TFrameField::Action2)]) == kActionGoToFrame &&
                IntegerOf(values[kIndex(TFrameField::URLWin2)]) > 0)
                values[kIndex(TFrameField::URLWin2)] =
                    IntegerOf(values[kIndex(TFrameField::URLWin2)]) + openFrames;
            rows_.push_back({std::move(values)});
        }
        ++done;
        if (progress && !progress(done, total)) {
            // Tells Stage that the user cancelled; the rows and files gathered so far are dropped
            // there.
            done = -1;
            return;
        }
    }
}

// Adds the other movie's objects and audio to the open frames with the same number. Pictures of
// the frames themselves are not brought over, and no frame is added.
void TMovieImport::StageImport(const TMovieImportProgress& progress, int& done) {
    TFrameOperations& operations = engine_.Operations();
    const int openFrames = engine_.Settings().Project().Frames;
    TFrames& open = Table();

    TFrames& table = other_->table;
    table.SetIndexFieldNames(kByFrameNumberAndSubFrame);
    const int total = table.RecordCount();
    // The open frame of each frame number, and the next SubFrameID there.
    struct TTarget {
        int32_t frameId = 0;
        int32_t nextSubFrameId = 0;
    };
    // Filled when a frame number is first met, so the frame is looked up and its next SubFrameID
    // asked for only once.
    std::unordered_map<int32_t, TTarget> targets;
    std::vector<TBookmark> rows;
    for (table.First(); !table.Eof(); table.Next())
        rows.push_back(table.GetBookmark());
    for (const TBookmark row : rows) {
        table.GotoBookmark(row);
        const int32_t number = table.Field(TFrameField::FrameNumber).AsInteger();
        // Rows for frames the open movie does not have are skipped, but still count as progress
        // below.
        if (number >= 1 && number <= openFrames) {
            auto target = targets.find(number);
            if (target == targets.end() && operations.LocateFrame(number)) {
                const int32_t frameId = open.Field(TFrameField::FrameID).AsInteger();
                target =
                    targets.emplace(number, TTarget{frameId, operations.NextSubFrameID(frameId)})
                        .first;
            }
            if (target != targets.end()) {
                std::vector<TValue> values;
                values.reserve(static_cast<size_t>(table.FieldCount()));
                for (int i = 0; i < table.FieldCount(); ++i)
                    values.push_back(table.Field(i).Value());
                const int32_t subFrameId = IntegerOf(values[kIndex(TFrameField::SubFrameID)]);
                if (subFrameId <= kFrameRowSubFrameID) {
                    const int32_t otherId = IntegerOf(values[kIndex(TFrameField::FrameID)]);
                    // A frame row contributes only its audio. Without an audio file in the other
                    // movie, the open frame keeps its own audio and time.
                    if (StageAudio(otherId, number, target->second.frameId, number)) {
                        // A time that is not a floating-point value stays unset, and Commit then
                        // clears the frame's MP3Time.
                        TAudioChange change{target->second.frameId, std::nullopt};
                        if (const auto* seconds =
                                std::get_if<double>(&values[kIndex(TFrameField::MP3Time)]))
                            change.mp3Time = *seconds;
                        audioChanges_.push_back(change);
                    }
                } else {
                    // Counted here because staged rows reach the table only in Commit. If the next
                    // free number is 5, three imported objects get 5, 6 and 7.
                    const int32_t newSubFrameId = target->second.nextSubFrameId++;
                    values[kIndex(TFrameField::FrameID)] = target->second.frameId;
                    values[kIndex(TFrameField::FrameNumber)] = number;
                    values[kIndex(TFrameField::SubFrameID)] = newSubFrameId;
                    values[kIndex(TFrameField::Name)] =
                        ObjectName(target->second.frameId, newSubFrameId);
                    const int32_t type = IntegerOf(values[kIndex(TFrameField::Type)]);
                    if (HasPictureFile(type)) {
                        const auto* name =
                            std::get_if<std::string>(&values[kIndex(TFrameField::Image)]);
                        if (name && !name->empty())
                            values[kIndex(TFrameField::Image)] = StageObjectPicture(*name);
                    }
                    rows_.push_back({std::move(values)});
                }
            }
        }
        ++done;
        if (progress && !progress(done, total)) {
            done = -1;
            return;
        }
    }
}

// Stages the picture of an object and returns the name its row must use in the open movie.
// pictureNames_ maps old names to new ones, so objects that share a picture share one copy.
std::string TMovieImport::StageObjectPicture(const std::string& imageName) {
    for (const auto& [from, to] : pictureNames_)
        if (from == imageName)
            return to;
    // The name is joined to the folder path below, so one that is not a plain file name is refused
    // as damage.
    if (!IsPlainFileName(imageName))
        throw TMovieImportError(TMovieImportProblem::Damaged,
                                "The movie " + Quoted(movieName_) +
                                    " cannot be read: the picture name " + Quoted(imageName) +
                                    " is not a file of its folder");
    const std::string from = other_->folder + imageName;
    if (!IsRegularFile(from)) {
        // The build shows nothing for a missing picture; the row comes along as it is.
        pictureNames_.emplace_back(imageName, imageName);
        return imageName;
    }
    const std::string bytes = ReadFileBytes(from);
    std::string name = PictureNameFor(dataFolder_, imageName, bytes);
    // Names staged already are taken too, though their files are not there yet.
    for (int n = 2; std::any_of(pictureNames_.begin(), pictureNames_.end(),
                                [&](const auto& entry) { return entry.second == name; });
         ++n) {
        // If "logo.png" is already given to another picture, "logo-x2.png" is asked for next, then
        // "logo-x3.png", until the answer is not in use.
        const fs::path wanted(imageName);
        name = PictureNameFor(
            dataFolder_,
            wanted.stem().string() + "-x" + std::to_string(n) + wanted.extension().string(), bytes);
    }
    // A file already present under the chosen name is left as it is, and the row simply refers to
    // it.
    if (!PathExists(dataFolder_ + name))
        files_.Stage(dataFolder_ + name, bytes);
    pictureNames_.emplace_back(imageName, name);
    return name;
}

// Replaces the audio of an open or new frame with that of the other movie's frame. Returns false,
// with nothing staged, when the other frame has neither an mp3 nor a wav file.
bool TMovieImport::StageAudio(int32_t otherFrameId, int32_t otherFrameNumber, int32_t frameId,
                              int32_t frameNumber) {
    // Source and target names are each built with their own movie's project version, since the
    // naming depends on it.
    const std::string from =
        FrameAudioBase(other_->folder, otherFrameId, otherFrameNumber, other_->version);
    const std::optional<std::string> clip = FindFileIgnoringExtensionCase(from + ".mp3");
    const std::optional<std::string> wav = FindFileIgnoringExtensionCase(from + ".wav");
    if (!clip && !wav)
        return false;
    const std::string to =
        FrameAudioBase(dataFolder_, frameId, frameNumber, engine_.Settings().Project().Version);
    // The frame's audio becomes the other frame's, both files or none of each.
    for (const char* ext : {".mp3", ".wav"}) {
        // An old file whose extension is written in another case, such as ".MP3", would not be
        // overwritten by the new ".mp3", so it is removed separately.
        if (const auto old = FindFileIgnoringExtensionCase(to + ext); old && *old != to + ext)
            files_.StageRemoval(*old);
        // A format the other frame lacks is removed from the target. If it has only a wav, the old
        // mp3 goes, so that the two files never belong to different sounds.
        const std::optional<std::string>& source = std::string(ext) == ".mp3" ? clip : wav;
        if (source)
            files_.Stage(to + ext, ReadFileBytes(*source));
        else if (PathExists(to + ext))
            files_.StageRemoval(to + ext);
    }
    return true;
}

// Gives the new rows unique ids from the open table and points their links at them, in two passes.
// If ids 7 and 9 become 101 and 102, a link to 7 becomes 101, while a link to 40, which is not
// among the rows, becomes null.
void TMovieImport::RenumberObjects(std::vector<TPendingRow>& rows) const {
    std::unordered_map<int32_t, int32_t> newUniqueIds;
    const TUniqueIdSource& draw = Table().UniqueIdSource();
    for (TPendingRow& row : rows) {
        TValue& id = row.values[kIndex(TFrameField::UniqueID)];
        const int32_t old = IntegerOf(id);
        // 0 means the row has no id, so none is drawn for it.
        if (old == 0)
            continue;
        // An old id that appears twice is drawn for only once, and both rows get the same new id.
        auto [entry, added] = newUniqueIds.emplace(old, 0);
        if (added)
            entry->second = draw();
        id = entry->second;
    }
    for (TPendingRow& row : rows) {
        TValue& link = row.values[kIndex(TFrameField::Link)];
        if (IsNull(link))
            continue;
        const auto entry = newUniqueIds.find(IntegerOf(link));
        link = entry != newUniqueIds.end() ? TValue(entry->second) : TValue();
    }
}

// FrameIDs of the open frames whose audio Commit will replace. The list is empty when appending,
// because only an import records audio changes.
std::vector<int32_t> TMovieImport::ReplacedFrames() const {
    std::vector<int32_t> ids;
    for (const TAudioChange& change : audioChanges_)
        ids.push_back(change.frameId);
    return ids;
}

// Applies what Stage gathered and returns the counts. Calling it before Stage or a second time
// throws.
TMovieImportResult TMovieImport::Commit() {
    if (!staged_ || committed_)
        throw std::logic_error("the movie is not staged");
    committed_ = true;
    // Files go first: if placing them throws, the table has not been changed yet.
    files_.Place();
    TFrames& table = Table();
    TProjectSettings& project = engine_.Settings().Project();
    // These two values are kept for the handler below, which puts them back.
    const int framesBefore = project.Frames;
    const int lastIdBefore = engine_.Capture().LastFrameId();
    std::vector<TBookmark> added;
    std::vector<std::pair<int32_t, TValue>> oldTimes;
    TMovieImportResult result;
    try {
        TControlsDisabled quiet(table);
        const bool autoSort = table.AutoSort();
        // Sorting is off while rows are added; one sort after the loop puts them all in order.
        table.SetAutoSort(false);
        for (const TPendingRow& row : rows_) {
            table.Append();
            // Cells are copied by position, up to the shorter of the two lists.
            for (int i = 0; i < table.FieldCount() && i < static_cast<int>(row.values.size()); ++i)
                table.Field(i).SetValue(row.values[static_cast<size_t>(i)]);
            table.Post();
            // The bookmark lets the handler below find and delete this row again.
            added.push_back(table.GetBookmark());
            if (IntegerOf(row.values[kIndex(TFrameField::SubFrameID)]) > kFrameRowSubFrameID)
                ++result.objectsImported;
        }
        // The ranges below select by FrameID, so the table must be ordered by it.
        table.SetIndexFieldNames(kByFrameID);
        for (const TAudioChange& change : audioChanges_) {
            table.SetRange({change.frameId}, {change.frameId});
            for (table.First(); !table.Eof(); table.Next()) {
                // Objects share the FrameID of their frame and fall into the same range; only the
                // frame row carries the audio time.
                if (table.Field(TFrameField::SubFrameID).AsInteger() > kFrameRowSubFrameID)
                    continue;
                // The old time is saved before the edit, null included, so that it can be restored
                // exactly.
                oldTimes.emplace_back(change.frameId, table.Field(TFrameField::MP3Time).Value());
                table.Edit();
                if (change.mp3Time)
                    table.Field(TFrameField::MP3Time).SetFloat(*change.mp3Time);
                else
                    table.Field(TFrameField::MP3Time).SetValue(TValue());
                table.Post();
                break;
            }
            // Without this, the following steps would see only the rows of this one frame.
            table.CancelRange();
        }
        project.Frames += appendedFrames_;
        // The last id may rise but not fall, otherwise a later capture could be given an id that
        // is already in use.
        engine_.Capture().SetLastFrameId(std::max(lastIdBefore, int{highestNewFrameId_}));
        table.SortOn(kByFrameNumberAndSubFrame);
        table.SetAutoSort(autoSort);
        table.SetIndexFieldNames(kByFrameNumberAndSubFrame);
        table.First();
    } catch (...) {
        // The table as it was, then the files.
        for (const TBookmark row : added) {
            if (table.BookmarkValid(row)) {
                table.GotoBookmark(row);
                table.Delete();
            }
        }
        table.SetIndexFieldNames(kByFrameID);
        // Frames whose time was not reached before the error are not in this list and need no
        // repair.
        for (const auto& [frameId, time] : oldTimes) {
            table.SetRange({frameId}, {frameId});
            for (table.First(); !table.Eof(); table.Next()) {
                if (table.Field(TFrameField::SubFrameID).AsInteger() <= kFrameRowSubFrameID) {
                    table.Edit();
                    table.Field(TFrameField::MP3Time).SetValue(time);
                    table.Post();
                    break;
                }
            }
            table.CancelRange();
        }
        project.Frames = framesBefore;
        engine_.Capture().SetLastFrameId(lastIdBefore);
        // Comes after the table is restored; the error then goes on to the caller.
        files_.Revert();
        throw;
    }
    // Reached only when the table holds the new rows, because from here on the files are no longer
    // reverted.
    files_.Finish();
    engine_.UserFlags().SetCompleteRebuild(true);
    engine_.FrameListEvents().FrameListReset(project.Frames);
    result.framesAppended = appendedFrames_;
    result.framesWithNewAudio = static_cast<int>(audioChanges_.size());
    // With 10 frames before, the first new one is 11. 0 means that no frame was appended, as after
    // an import.
    result.firstNewFrame = appendedFrames_ > 0 ? framesBefore + 1 : 0;
    return result;
}

}  // namespace vidlomar
