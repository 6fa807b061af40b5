#pragma once
// The capture and project engine: the one object that holds the open project's
// parts together. The main window creates it at start-up and frees it at exit.
// The parts: the settings (engine_settings.h), the capture state
// (capture_state.h), the per-user flags (user_flags.h), the frames table
// operations (frame_operations.h), the project file (project_file.h) and the
// folders (project_folders.h); callers that need one part take that part.
//
// It is handed, and does not own, the frame pictures, the per-user registry
// and the frame list's listeners; each must outlive its use. Single-threaded,
// like the table.

#include <optional>
#include <string_view>

#include "engine/capture_state.h"
#include "engine/engine_settings.h"
#include "engine/frame_list_events.h"
#include "engine/frame_operations.h"
#include "engine/frame_pictures.h"
#include "engine/project_file.h"
#include "engine/project_folders.h"
#include "engine/user_flags.h"

namespace vidlomar {

class TUserRegistry;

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
    TProjectFile& ProjectFile() { return projectFile_; }
    const TProjectFile& ProjectFile() const { return projectFile_; }
    TProjectFolders& Folders() { return folders_; }
    const TProjectFolders& Folders() const { return folders_; }

    // --- Work over several parts ----------------------------------------------
    // A new, never-saved project: a new data folder name, the given name
    // ("untitled" when empty), no description, no project file.
    void StartNewProject(std::string_view name = {});
    // At the start of a new recording: the settings a new recording starts
    // with (the others keep the values of the project open before), and no
    // frame ids in use.
    void ApplyNewRecordingDefaults(int pictureWidthPx);

    // --- Frame pictures (through the handed-in frame pictures) --------------
    std::optional<TBitmapSize> FramePictureSize(int frameNumber);

  private:
    TEngineSettings settings_;
    TCaptureState capture_;
    TUserFlags userFlags_;
    TFrameListNotifier listEvents_;
    TFrameOperations operations_{settings_, capture_};
    TNoFramePictures noPictures_;
    TFramePictures* pictures_ = &noPictures_;
    TProjectFile projectFile_{settings_, capture_, listEvents_};
    TProjectFolders folders_{settings_, projectFile_};
};

}  // namespace vidlomar
