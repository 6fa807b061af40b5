#pragma once
// The capture and project engine: the one object that holds the open project's
// parts together. The main window creates it at start-up and frees it at exit.
// The parts: the settings (engine_settings.h), the capture state
// (capture_state.h), the per-user flags (user_flags.h) and the frames table
// operations (frame_operations.h); callers that need one part take that part.
//
// It is handed, and does not own, the frame pictures, the per-user registry,
// the message sink and the frame list's listeners;
// each must outlive its use. Single-threaded, like the table.
//
// The work still done here is split by subject over files of their own: the
// project file in capture_engine_project.cpp, the folders in
// project_folders.cpp.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/capture_state.h"
#include "engine/engine_settings.h"
#include "engine/frame_list_events.h"
#include "engine/frame_operations.h"
#include "engine/frame_pictures.h"
#include "engine/message_sink.h"
#include "engine/user_flags.h"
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
    TCaptureEngine() { operations_.SetFrameListEvents(&listEvents_); }
    TCaptureEngine(const TCaptureEngine&) = delete;
    TCaptureEngine& operator=(const TCaptureEngine&) = delete;

    // --- Collaborators (handed in, not owned) -------------------------------
    // nullptr: no picture sizes.
    void SetFramePictures(TFramePictures* pictures) {
        pictures_ = pictures ? pictures : &noPictures_;
    }
    // Without one, CompleteRebuild reads true and the per-user values are not kept.
    void SetUserRegistry(TUserRegistry* registry) { userFlags_.SetUserRegistry(registry); }
    // Without one, messages are dropped (the operations still return their result).
    void SetMessageSink(TMessageSink* sink) { messages_ = sink; }

    // --- The parts --------------------------------------------------------------
    TEngineSettings& Settings() { return settings_; }
    const TEngineSettings& Settings() const { return settings_; }
    TCaptureState& Capture() { return capture_; }
    const TCaptureState& Capture() const { return capture_; }
    TUserFlags& UserFlags() { return userFlags_; }
    const TUserFlags& UserFlags() const { return userFlags_; }
    // What happens to the frame list is told to the listeners added here.
    TFrameListNotifier& FrameListEvents() { return listEvents_; }
    // The frames table and its operations (the table is handed in there).
    TFrameOperations& Operations() { return operations_; }
    const TFrameOperations& Operations() const { return operations_; }

    // --- Project state --------------------------------------------------------
    std::string projectFile;  // full path of the ".vqp"; empty while never saved

    // `Name`, unless it is empty or "untitled": then the project file's name
    // without its extension.
    std::string ProjectDisplayName() const;
    // A new, never-saved project: a new data folder name, the given name
    // ("untitled" when empty), no description, no project file.
    void StartNewProject(std::string_view name = {});
    // At the start of a new recording: the settings a new recording starts
    // with (the others keep the values of the project open before), and no
    // frame ids in use.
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
    // does it replace the rows of `table`, the settings, `projectFile`, the
    // last frame id, and tells the frame list it holds the loaded frames. Returns false, with the
    // message, when the data folder is missing. Throws TFileError (TProjectFileError for a refused
    // value) and TTableFileError; the open project is then untouched.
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

    // --- Frame pictures (through the handed-in frame pictures) --------------
    std::optional<TBitmapSize> FramePictureSize(int frameNumber);

  private:
    void ShowMessage(const std::string& text);

    TEngineSettings settings_;
    TCaptureState capture_;
    TUserFlags userFlags_;
    TFrameListNotifier listEvents_;
    TFrameOperations operations_{settings_, capture_};
    TNoFramePictures noPictures_;
    TFramePictures* pictures_ = &noPictures_;
    TMessageSink* messages_ = nullptr;
    std::function<int()> folderNumbers_;
    std::function<void(TSaveStep)> saveStepHook_;
};

}  // namespace vidlomar
