#include "projectlist/project_backup.h"

#include <filesystem>
#include <system_error>

#include "engine/capture_engine.h"
#include "errors.h"
#include "frames/frames.h"
#include "ini/ini_file.h"
#include "paths/home_folder.h"
#include "project/data_folder.h"
#include "project/project_file_error.h"
#include "tablefile/frames_table_file.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {
namespace fs = std::filesystem;

// The names that go to the projects folder, not the data folder.
bool IsProjectsFolderFile(const std::string& fileName) {
    return ContainsIgnoreCase(fileName, ".DTA") || ContainsIgnoreCase(fileName, ".VQP");
}

bool IsRegularFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error));
}

}  // namespace

std::vector<std::string> BackupFileList(const std::string& dataFolder,
                                        const std::string& projectFile) {
    std::vector<std::string> files;
    std::error_code error;
    for (fs::directory_iterator it(dataFolder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (!fs::is_regular_file(it->symlink_status(typeError)) ||
            ContainsIgnoreCase(name, ".VQQ") || IsProjectsFolderFile(name)) {
            continue;
        }
        files.push_back(it->path().string());
    }
    if (error)
        throw TFileError(dataFolder, "Cannot read folder");
    for (const std::string& file : {projectFile, FramesTablePath(projectFile)}) {
        if (IsRegularFile(file))
            files.push_back(file);
    }
    return files;
}

void WriteProjectBackup(const std::string& projectFile, const std::string& dataFolderName,
                        const std::string& archivePath, const TArchiveProgress& progress) {
    if (!IsDataFolderName(dataFolderName)) {
        throw TProjectFileError(projectFile, "Folder",
                                "The project's data folder name \"" + dataFolderName +
                                    "\" is not a plain name inside the program folder");
    }
    if (archivePath.find("autobackup") != std::string::npos)
        BackupFramesTable(projectFile);
    WriteBackupArchive(archivePath, BackupFileList(HomeFolder() + dataFolderName, projectFile),
                       progress);
}

bool WriteAutoBackup(TCaptureEngine& engine, const TArchiveProgress& progress) {
    if (engine.Settings().Project().BackedUp || engine.projectFile.empty())
        return false;
    engine.Settings().Project().BackedUp = true;
    if (TFrames* table = engine.FramesTable())
        table->CancelRange();
    WriteProjectBackup(engine.projectFile, engine.Settings().Project().Folder,
                       engine.ProjectsFolder() + kAutoBackupName, progress);
    return true;
}

TRestoredProject RestoreProjectBackup(TCaptureEngine& engine, const std::string& archivePath,
                                      const TArchiveProgress& progress) {
    const std::string projects = engine.ProjectsFolder();
    const std::string openFolder = engine.Settings().Project().Folder;
    engine.NewFolderName();
    TRestoredProject restored{engine.Settings().Project().Folder, {}, {}};
    engine.Settings().Project().Folder = openFolder;

    const std::string folder = HomeFolder() + restored.Folder;
    if (!EnsureFolder(folder))
        throw TFileError(folder, "Cannot create folder");
    try {
        RestoreBackupArchive(
            archivePath, folder,
            [&](const std::string& fileName) -> std::optional<std::string> {
                if (!IsProjectsFolderFile(fileName))
                    return std::nullopt;
                const std::string path = projects + fileName;
                if (ContainsIgnoreCase(fileName, ".VQP") && restored.ProjectFile.empty())
                    restored.ProjectFile = path;
                return path;
            },
            progress);
    } catch (...) {
        std::error_code ignored;
        fs::remove(folder, ignored);  // only when still empty
        throw;
    }
    if (!restored.ProjectFile.empty()) {
        TIniFile ini = LoadIniFile(restored.ProjectFile);
        ini.WriteString("Project", "Folder", restored.Folder);
        SaveIniFile(restored.ProjectFile, ini);
        restored.Name = ini.ReadString("Project", "Name", "Untitled");
    }
    return restored;
}

}  // namespace vidlomar
