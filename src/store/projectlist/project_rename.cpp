/*
 * Cleans typed project names and moves a project's files to a new name. RenameProject makes all
 * its checks before it touches the disk, then renames the project file, then its frames table
 * file, and last updates the path held by the engine. It does not clean the name itself.
 */
#include "projectlist/project_rename.h"

#include <filesystem>
#include <system_error>

#include "engine/capture_engine.h"
#include "engine/message_sink.h"
#include "fs/file_status.h"
#include "paths/plain_name.h"
#include "projectlist/project_list.h"
#include "strings/string_table.h"
#include "tablefile/frames_table_file.h"

namespace vidlomar {
namespace {
namespace fs = std::filesystem;

void Tell(TMessageSink* messages, const std::string& text) {
    if (messages)
        messages->ShowMessage(text);
}

}  // namespace

TCleanedName CleanProjectName(std::string_view typed) {
    TCleanedName cleaned;
    for (char c : typed) {
        if (kInvalidNameCharacters.find(c) != std::string_view::npos)
            cleaned.Removed = true;
        else
            cleaned.Name += c;
    }
    return cleaned;
}

bool RenameProject(TCaptureEngine& engine, const std::string& oldFile, std::string_view newName,
                   TMessageSink* messages) {
    if (!PathExists(oldFile))
        return false;
    // Joined to the projects folder: it may not lead out of it.
    if (!IsPlainFileName(newName))
        return false;
    const std::string newFile = ProjectFileOf(engine.Folders(), newName);
    if (PathExists(newFile)) {
        Tell(messages, "The project \"" + std::string(newName) + "\" already exists");
        return false;
    }
    std::error_code error;
    fs::rename(oldFile, newFile, error);
    if (error) {
        Tell(messages, Str("RenameProjectFailed"));
        return false;
    }
    fs::rename(FramesTablePath(oldFile), FramesTablePath(newFile), error);
    // Only the open project needs this: its old path no longer exists after the rename.
    if (engine.ProjectFile().Path() == oldFile)
        engine.ProjectFile().SetPath(newFile);
    return true;
}

}  // namespace vidlomar
