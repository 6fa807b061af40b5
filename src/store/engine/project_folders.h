#pragma once
// The open project's folders and names, all inside the program folder
// (HomeFolder()): the projects folder, the data folders and the program's
// picture folders. The data folder is the settings' `Folder`.

#include <functional>
#include <optional>
#include <string>

#include "engine/engine_settings.h"
#include "engine/project_file.h"

namespace vidlomar {

class TProjectFolders {
  public:
    TProjectFolders(TEngineSettings& settings, const TProjectFile& projectFile)
        : settings_(settings), projectFile_(projectFile) {}
    TProjectFolders(const TProjectFolders&) = delete;
    TProjectFolders& operator=(const TProjectFolders&) = delete;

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

  private:
    TEngineSettings& settings_;
    const TProjectFile& projectFile_;
    std::function<int()> folderNumbers_;
};

}  // namespace vidlomar
