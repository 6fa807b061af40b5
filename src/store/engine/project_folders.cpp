// The project's folders: the projects folder, the data folders and the
// program's picture folders, all inside the program folder.
#include "engine/project_folders.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

#include "errors.h"
#include "ini/ini_file.h"
#include "paths/home_folder.h"
#include "paths/same_path.h"
#include "project/data_folder.h"
#include "project/project_file_error.h"
#include "tablefile/frames_table_file.h"

namespace vidlomar {
namespace {

// Inclusive, so the drawn names run from "00000" to "999998".
constexpr int kHighestFolderNumber = 999998;
// Far more than a program folder could hold folders; beyond it something is wrong.
constexpr int kFolderNameAttempts = 10000;

// Hands the path back unchanged, with its final "/", so that callers can append a file name
// directly.
std::string CreatedFolder(const std::string& folder) {
    if (!EnsureFolder(folder))
        throw TFileError(folder, "Cannot create folder");
    return folder;
}

}  // namespace

std::string TProjectFolders::ProjectsFolder() {
    return CreatedFolder(HomeFolder() + "Projects/");
}

// The name is checked before it is joined to the program folder, because a path in `Folder` could
// otherwise create a folder somewhere else.
std::string TProjectFolders::ProjectFolder() {
    if (!IsDataFolderName(settings_.Project().Folder)) {
        throw TProjectFileError(projectFile_.Path(), "Folder",
                                "The project's data folder name \"" + settings_.Project().Folder +
                                    "\" is not a plain name inside the program folder");
    }
    return CreatedFolder(HomeFolder() + settings_.Project().Folder + "/");
}

// Only builds the path; unlike ProjectsFolder(), it creates nothing.
std::string TProjectFolders::ImagesFolder() const {
    return HomeFolder() + "images/";
}

std::string TProjectFolders::GraphicsFolder() const {
    return HomeFolder() + "graphics/";
}

// An empty function brings back the random source at the next NewFolderName().
void TProjectFolders::SetFolderNumberSource(std::function<int()> source) {
    folderNumbers_ = std::move(source);
}

// Only chooses the name and stores it in the settings; the folder itself is created by the next
// ProjectFolder() call.
void TProjectFolders::NewFolderName() {
    if (!folderNumbers_) {
        // Seeded once, at first use. std::function needs a target it can copy, and the shared
        // pointer lets the copies go on with one number sequence instead of repeating it.
        auto engine = std::make_shared<std::mt19937>(std::random_device{}());
        folderNumbers_ = [engine]() {
            return std::uniform_int_distribution<int>(0, kHighestFolderNumber)(*engine);
        };
    }
    const std::string home = HomeFolder();
    for (int attempt = 0; attempt < kFolderNameAttempts; ++attempt) {
        char name[16];
        // Pads to five digits but does not cut: 42 becomes "00042" and 123456 stays "123456".
        std::snprintf(name, sizeof name, "%05d", folderNumbers_());
        std::error_code error;
        // Looks at the entry itself, so a link whose target is gone still counts as a taken name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(home + name, error))) {
            settings_.Project().Folder = name;
            return;
        }
    }
    throw TFileError(home, "No free name for a new data folder");
}

std::optional<std::string> TProjectFolders::ReadProjectFolderName(const std::string& file) const {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    std::string folder = LoadIniFile(file).ReadString("Project", "Folder", "Untitled");
    // An empty name is let through instead of refused, and DeleteProject() answers it with false.
    if (!folder.empty() && !IsDataFolderName(folder)) {
        throw TProjectFileError(file, "Folder",
                                "The project's key \"Folder\" holds \"" + folder +
                                    "\", which is not a plain name inside its folder");
    }
    return folder;
}

bool TProjectFolders::DeleteProject(const std::string& file) {
    // A refused folder name throws here, before anything is deleted.
    const auto folder = ReadProjectFolderName(file);
    if (!folder || folder->empty())
        return false;
    // Two project files can name one data folder (a copied file); the open
    // project's pictures stay while another file is deleted.
    const bool sharedWithOpenProject =
        *folder == settings_.Project().Folder && !IsSamePath(file, projectFile_.Path());
    // The folder goes first: if this throws, the project file is still there and the deletion can
    // be tried again. The result is not used, so a data folder that is already missing does not
    // keep the two files from being removed.
    if (!sharedWithOpenProject)
        RemoveFolderWithFiles(HomeFolder() + *folder);
    std::error_code error;
    std::filesystem::remove(file, error);
    std::filesystem::remove(FramesTablePath(file), error);
    return true;
}

// The name stays in the settings, so a later ProjectFolder() creates the folder again, empty,
// under the same name.
bool TProjectFolders::ClearProjectFolder() {
    if (settings_.Project().Folder.empty())
        return false;
    if (!IsDataFolderName(settings_.Project().Folder)) {
        throw TProjectFileError(projectFile_.Path(), "Folder",
                                "The project's data folder name \"" + settings_.Project().Folder +
                                    "\" is not a plain name inside the program folder");
    }
    // Without a final "/", so that a link in the folder's place is not followed.
    return RemoveFolderWithFiles(HomeFolder() + settings_.Project().Folder);
}

// The open project's folder is turned down before the name check: with `Folder` "00042", a call
// for "00042" returns false and deletes nothing. Any other name must pass the check before it is
// joined to the program folder.
bool TProjectFolders::RemoveDataFolder(const std::string& folderName) {
    if (folderName.empty() || folderName == settings_.Project().Folder)
        return false;
    if (!IsDataFolderName(folderName))
        throw TFileError(folderName, "Not the name of a data folder");
    return RemoveFolderWithFiles(HomeFolder() + folderName);
}

}  // namespace vidlomar
