#pragma once
// The open project's project file: its path, and the reader and writer of the
// project file and its frames table file. Reading replaces the settings, the
// last frame id of the capture state and the frame list only when all of it
// succeeded. Single-threaded, like the rest of the engine.

#include <functional>
#include <string>
#include <vector>

#include "engine/capture_state.h"
#include "engine/engine_settings.h"
#include "engine/frame_list_events.h"
#include "engine/message_sink.h"

namespace vidlomar {

class TFrames;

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

class TProjectFile {
  public:
    TProjectFile(TEngineSettings& settings, TCaptureState& capture, TFrameListEvents& listEvents)
        : settings_(settings), capture_(capture), listEvents_(listEvents) {}
    TProjectFile(const TProjectFile&) = delete;
    TProjectFile& operator=(const TProjectFile&) = delete;

    // Without one, messages are dropped (the operations still return their result).
    void SetMessageSink(TMessageSink* sink) { messages_ = sink; }

    // Full path of the ".vqp"; empty while never saved.
    const std::string& Path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }
    // `Name`, unless it is empty or "untitled": then the project file's name
    // without its extension.
    std::string ProjectDisplayName() const;

    // Reads the project file, then its frames table file, or for the oldest
    // projects the frame sections of the project file, into a table of its
    // own; numbers its frames 1..N when a table's numbers have gaps (see
    // TFrameOperations::CloseFrameNumberGaps) and converts rows of old
    // generations. Only when all of that succeeded
    // does it replace the rows of `table`, the settings, the path, the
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

  private:
    void ShowMessage(const std::string& text);

    TEngineSettings& settings_;
    TCaptureState& capture_;
    TFrameListEvents& listEvents_;
    TMessageSink* messages_ = nullptr;
    std::string path_;
    std::function<void(TSaveStep)> saveStepHook_;
};

}  // namespace vidlomar
