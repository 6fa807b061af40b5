#pragma once
// The capture and project engine: the one object that holds the open project's
// settings and state and does the work on its frames table and files. The main
// window creates it at start-up and frees it at exit.
//
// It is handed, and does not own, the frames table, the frame list view, the
// frame pictures, the file copier, the per-user registry and the message sink;
// each must outlive its use. Single-threaded, like the table.
//
// The work is split by subject over files of their own: the frames table
// operations in capture_engine_frames.cpp, the project file in
// capture_engine_project.cpp, the folders in project_folders.cpp, the per-user
// values in capture_engine_registry.cpp.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frame_file_copier.h"
#include "engine/frame_list_view.h"
#include "engine/frame_pictures.h"
#include "engine/frame_selector.h"
#include "engine/message_sink.h"
#include "project/project_settings.h"
#include "records.h"

namespace vidlomar {

class TFrames;
class TUserRegistry;

// How SaveProject treats a project file already at the target path.
enum class TProjectFileMode {
    Update,   // keys are updated in place; other keys and sections stay
    Replace,  // the file is written anew (saving over another project)
};

// Points in writing a project's two files after which a crash or a full disk
// may strike; see SetSaveStepHook.
enum class TSaveStep { TableStaged, ProjectStaged, TableReplaced };

struct TSaveReport {
    // Keys and table fields whose text had characters code page 1256 cannot
    // hold; they were saved as "?".
    std::vector<std::string> lostCharacterFields;
};

class TCaptureEngine {
  public:
    // The project settings start as the program's start values; the
    // background is the images folder's default picture.
    TCaptureEngine();
    TCaptureEngine(const TCaptureEngine&) = delete;
    TCaptureEngine& operator=(const TCaptureEngine&) = delete;

    // --- Collaborators (handed in, not owned) -------------------------------
    void SetFramesTable(TFrames* frames) { frames_ = frames; }
    TFrames* FramesTable() const { return frames_; }
    // May stay unset: the operations then leave the list alone.
    void SetFrameListView(TFrameListView* view) { listView_ = view; }
    // nullptr restores the copier that copies nothing.
    void SetFrameFileCopier(TFrameFileCopier* copier) { copier_ = copier ? copier : &noCopier_; }
    // nullptr: no picture sizes, no thumbnails.
    void SetFramePictures(TFramePictures* pictures) {
        pictures_ = pictures ? pictures : &noPictures_;
    }
    // Without one, CompleteRebuild reads true and the per-user values are not kept.
    void SetUserRegistry(TUserRegistry* registry) { registry_ = registry; }
    // Without one, messages are dropped (the operations still return their result).
    void SetMessageSink(TMessageSink* sink) { messages_ = sink; }

    // --- Project settings (keys of the project file) ------------------------
    TProjectSettings Project;
    // `Project.FontColor`; when empty it becomes, and reads as, "clBlack".
    const std::string& FontColorName();
    // The caption colour as 0x00BBGGRR; black for a name that has no value.
    uint32_t FontColorValue();

    // --- Project state --------------------------------------------------------
    std::string projectFile;  // full path of the ".vqp"; empty while never saved
    int lastFrameId = 0;      // highest FrameID in use; the id of the frame being recorded
    int nextFrameNumber = 1;  // frame number of the next recorded frame
    // -1: new movie, recorded frames are appended; -2: frames recorded into the
    // open project are appended; 0 and up: they go after the current frame.
    int insertAt = -1;
    // The preferences' defaults for new projects and movies, refreshed
    // whenever the preferences are loaded or saved.
    TMovieDefaults movieDefaults;
    int64_t encodeMilliseconds = 0;  // time spent encoding pictures, summed

    // `Name`, unless it is empty or "untitled": then the project file's name
    // without its extension.
    std::string ProjectDisplayName() const;
    // `ExportFileName`, or `Name` when that is empty.
    std::string ExportName() const;
    // Copies the preferences' defaults; the caption font and size follow them.
    void SetMovieDefaults(const TMovieDefaults& defaults);
    // A new, never-saved project: a new data folder name, the given name
    // ("untitled" when empty), no description, no project file.
    void StartNewProject(std::string_view name = {});
    // At the start of a new recording: the settings a new recording starts
    // with; the others keep the values of the project open before.
    void ApplyNewRecordingDefaults(int pictureWidthPx);

    // --- Folders (all inside the program folder, HomeFolder()) --------------
    // Each folder path ends in "/". TFileError when a folder cannot be created.
    std::string ProjectsFolder();  // "Projects/", created if missing
    // The data folder, created if missing. TProjectFileError when `Folder` is
    // no data folder name (empty, a path, a folder of the program).
    std::string ProjectFolder();
    std::string ImagesFolder() const;
    std::string GraphicsFolder() const;
    // Picks `Folder`: a random number of at least five digits that names
    // nothing in the program folder yet.
    void NewFolderName();
    // Where NewFolderName draws its numbers (0..999998); for tests.
    void SetFolderNumberSource(std::function<int()> source);
    // The "Folder" of another project file: empty when the file does not
    // exist. TProjectFileError when it is no data folder name.
    std::optional<std::string> ReadProjectFolderName(const std::string& projectFile) const;
    // Deletes the project's data folder with its files, its project file and
    // its frames table file. False, deleting nothing, when the file has no
    // "Folder" or does not exist. A data folder that the open project also
    // uses is kept. TFileError when the folder cannot be removed (then the
    // project files stay).
    bool DeleteProject(const std::string& projectFile);
    // Deletes the files of the open project's data folder and the folder.
    // False when `Folder` is empty or the folder does not exist.
    bool ClearProjectFolder();
    // The same for another project's data folder; never the open project's.
    bool RemoveDataFolder(const std::string& folderName);

    // --- Project file -------------------------------------------------------
    // Reads the project file, then its frames table file, or for the oldest
    // projects the frame sections of the project file, into a table of its
    // own; converts rows of old generations. Only when all of that succeeded
    // does it replace the rows of `table`, the settings, `projectFile`,
    // `lastFrameId` and the frame list. Returns false, with the message, when
    // the data folder is missing. Throws TFileError (TProjectFileError for a
    // refused value) and TTableFileError; the open project is then untouched.
    bool LoadProject(const std::string& projectFile, TFrames& table);
    // Writes every key of the project file and then its frames table file.
    // Both files are written beside their targets before either replaces its
    // old copy, so a failure at any point leaves a project that opens (the
    // old one, or the table new and the settings old). Throws TFileError.
    TSaveReport SaveProject(const std::string& projectFile, TFrames& table,
                            TProjectFileMode mode = TProjectFileMode::Update);
    // Called after each TSaveStep; a test throws from it to stand for a crash
    // or a full disk at that point.
    void SetSaveStepHook(std::function<void(TSaveStep)> hook) { saveStepHook_ = std::move(hook); }
    // Clamps every row's MouseX to 0..width-1 and MouseY to 0..height-1
    // (nulls stay null).
    void ClampMousePositions(int widthPx, int heightPx);

    // --- Frame pictures (through the handed-in frame pictures) --------------
    std::optional<TBitmapSize> FramePictureSize(int frameNumber);
    // Adds frame n's thumbnail and its list item "Frame n".
    void AddThumbnailItem(int frameNumber);
    // Empties the frame list and the thumbnails.
    void ClearFrameList();

    // --- Per-user values (the registry) --------------------------------------
    void SetCompleteRebuild(bool rebuild);
    bool CompleteRebuild() const;  // true when never written
    // The project (a file name or path; its file name names the value) was
    // closed without saving: its thumbnails are stale.
    void MarkClosedUnsaved(const std::string& projectFile);
    void ClearClosedUnsaved(const std::string& projectFile);
    bool WasClosedUnsaved(const std::string& projectFile) const;

    // --- Frames table operations ----------------------------------------------
    // These throw TTableError when no frames table was handed in. Lookups set
    // an index on the table ("FrameNumber", "FrameID", ...) and leave it set;
    // walks follow the table's current index. Where an operation writes the
    // fields it walks by, it takes the walk order first, then writes.

    // Sets the index to "FrameNumber" and moves to the frame row of frame n.
    bool LocateFrame(int frameNumber);
    // A field of frame n's row: "Error" when there is no frame n, "Frame n"
    // for the Caption selector, empty for an unknown selector.
    std::string FrameValue(int frameNumber, TFrameSelector selector);
    // The same as an integer: -1 when there is no frame n, 0 for Caption or an
    // unknown selector. TConvertError when the field holds text that is no number.
    int FrameValueAsInteger(int frameNumber, TFrameSelector selector);
    // Sets the selected field of frame n from text and posts; nothing when
    // there is no frame n or the selector names no field.
    void SetFrameValue(int frameNumber, TFrameSelector selector, std::string_view text);
    // The named field as a floating value. The frame is located only when the
    // current row is not already of frame n, so an object row of frame n is
    // read as it stands. 0 when there is no frame n.
    double FrameFloat(int frameNumber, std::string_view fieldName);
    // The SubFrameID for a new object on frame `frameId`: its highest plus one,
    // 2 when it has none above 0. Leaves the index on "FrameID", no range.
    int NextSubFrameID(int frameId);
    // 1 plus the number of changes of FrameNumber along the walk, counting from
    // frame 1: the frame count when the walk starts at frame 1 (1 when empty).
    int CountFrames();
    // lastFrameId := highest FrameID, Project.Frames := highest FrameNumber.
    void ScanHighest();
    // Numbers the walk from 1, one up at every row whose FrameID differs from
    // the previous row's or whose SubFrameID is lower.
    void RenumberByFrame();
    // Numbers each run of equal FrameIDs along the walk, from 1.
    void RenumberByFrameID();
    // Deletes the current row's frame n with all its rows, renames the list
    // items, numbers the frames above n one lower, and lowers Project.Frames and
    // lastFrameId by one.
    void DeleteFrame();
    // With the index "FrameNumber;FrameID": a row whose FrameNumber and
    // SubFrameID (as text) equal the previous row's gets that SubFrameID + 1.
    void RepairSubFrameIDs();
    // Copies the current row of `source` (an object) onto the frame of this
    // table with the same FrameNumber, as its newest object; an image object's
    // picture is copied from `sourceFolder`. False when there is no such frame.
    bool CopyObjectFrom(TFrames& source, const std::string& sourceFolder);
    // Appends a copy of the current row of `source`. A frame row becomes a new
    // last frame (new FrameID, FrameNumber = Project.Frames + 1, image files copied
    // from `sourceFolder`); object rows join the newest frame.
    void CopyRowFrom(TFrames& source, const std::string& sourceFolder);
    // Captions the list items "Frame 1", "Frame 2", ...
    void RenameListItems();

  private:
    friend class TLoadTableScope;
    TFrames& Table() const;
    void ShowMessage(const std::string& text);
    // Copies the picture of an image or rollover image row of `source`.
    void CopyObjectPicture(TFrames& source, const std::string& sourceFolder);

    TFrames* frames_ = nullptr;
    TFrameListView* listView_ = nullptr;
    TNoFrameFileCopier noCopier_;
    TFrameFileCopier* copier_ = &noCopier_;
    TNoFramePictures noPictures_;
    TFramePictures* pictures_ = &noPictures_;
    TUserRegistry* registry_ = nullptr;
    TMessageSink* messages_ = nullptr;
    std::function<int()> folderNumbers_;
    std::function<void(TSaveStep)> saveStepHook_;
};

}  // namespace vidlomar
