/*
 * Packs a project's files into one archive, and unpacks such an archive as a new project beside
 * those already there. For a backup, BackupFileList picks the files on disk and WriteProjectBackup
 * hands them to the archive writer; WriteAutoBackup does this for the engine's open project. A
 * restore first chooses places for the project file and frames table, then unpacks into a new data
 * folder, and last points the project file at that folder. It borrows the open project's folder
 * setting on the way and puts it back.
 */
#include "projectlist/project_backup.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "engine/capture_engine.h"
#include "errors.h"
#include "frames/frames.h"
#include "fs/file_status.h"
#include "ini/ini_file.h"
#include "paths/home_folder.h"
#include "project/data_folder.h"
#include "project/project_file_error.h"
#include "projectlist/project_list.h"
#include "tablefile/frames_table_file.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {
namespace fs = std::filesystem;

// The names that go to the projects folder, not the data folder.
bool IsProjectsFolderFile(const std::string& fileName) {
    // The extension is looked for anywhere in the name, so "demo.vqp.old" counts too. Backup and
    // restore both sort names by this one test.
    return ContainsIgnoreCase(fileName, ".DTA") || ContainsIgnoreCase(fileName, ".VQP");
}

bool IsRegularFile(const std::string& path) {
    // symlink_status does not follow links, so a link to a file is not a regular file here. A
    // missing path gives false, not an exception.
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error));
}

}  // namespace

std::vector<std::string> BackupFileList(const std::string& dataFolder,
                                        const std::string& projectFile) {
    std::vector<std::string> files;
    std::error_code error;
    // A failed open or step ends the loop with the error set; the check after the loop keeps a
    // half-read folder from passing as a complete list.
    for (fs::directory_iterator it(dataFolder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // A restore takes the first entry named like a project file, and these files are listed
        // ahead of the real one, so a stray ".vqp" in the data folder has to stay out.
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
    // Checked before the name is joined to the home folder, since a name with a path in it could
    // gather files from elsewhere.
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
    if (engine.Settings().Project().BackedUp || engine.ProjectFile().Path().empty())
        return false;
    engine.Settings().Project().BackedUp = true;
    if (TFrames* table = engine.Operations().FramesTable())
        table->CancelRange();
    // Works from the files on disk, so changes not yet saved are not in the archive. The
    // constant's name also triggers the copy of the frames table in WriteProjectBackup.
    WriteProjectBackup(engine.ProjectFile().Path(), engine.Settings().Project().Folder,
                       engine.Folders().ProjectsFolder() + kAutoBackupName, progress);
    return true;
}

namespace {

// Where the archive's entries for the projects folder go: the project file
// (the first entry named like one) and its frames table under the
// project's name, or the next free name when a project has it; any other
// such entry under its own name where nothing has it, else into the data
// folder. No file of the projects folder is ever replaced.
std::map<std::string, std::string> ProjectsFolderPlaces(const std::vector<TArchiveEntry>& entries,
                                                        const std::string& projects,
                                                        const std::string& archivePath,
                                                        TRestoredProject& restored) {
    const auto project = std::find_if(
        entries.begin(), entries.end(),
        [](const TArchiveEntry& entry) { return ContainsIgnoreCase(entry.FileName, ".VQP"); });
    if (project == entries.end())
        throw TArchiveError("The archive holds no project file", archivePath);
    restored.ProjectFile = projects + project->FileName;
    // A frames table left without its project also makes the name taken. With "Demo.vqp" present,
    // TakenName becomes "Demo" and the project goes to "Demo (2).vqp".
    if (PathExists(restored.ProjectFile) || PathExists(FramesTablePath(restored.ProjectFile))) {
        restored.TakenName = fs::path(project->FileName).stem().string();
        restored.ProjectFile = projects + FreeProjectName(projects, restored.TakenName) + ".vqp";
    }
    // Keyed by the names inside the archive, so the project file and its table are renamed as a
    // pair.
    std::map<std::string, std::string> places{
        {project->FileName, restored.ProjectFile},
        {FramesTablePath(project->FileName), FramesTablePath(restored.ProjectFile)}};
    // Paths already given out in this restore are not on disk yet, so PathExists cannot see them.
    // If "Demo.vqp" moves to "Demo (2).vqp", another entry named "Demo (2).vqp" is caught here and
    // goes to the data folder.
    std::set<std::string> taken{restored.ProjectFile, FramesTablePath(restored.ProjectFile)};
    for (const TArchiveEntry& entry : entries) {
        const std::string path = projects + entry.FileName;
        if (IsProjectsFolderFile(entry.FileName) && !places.contains(entry.FileName) &&
            !taken.contains(path) && !PathExists(path)) {
            places[entry.FileName] = path;
            taken.insert(path);
        }
    }
    return places;
}

}  // namespace

TRestoredProject RestoreProjectBackup(TCaptureEngine& engine, const std::string& archivePath,
                                      const TArchiveProgress& progress) {
    const std::string projects = engine.Folders().ProjectsFolder();
    TRestoredProject restored;
    // Also fills in ProjectFile and TakenName of the result. All places are chosen before the
    // first write.
    const std::map<std::string, std::string> places =
        ProjectsFolderPlaces(ListBackupArchive(archivePath), projects, archivePath, restored);

    // NewFolderName leaves its result in the open project's settings, so the name is read from
    // there and the open project's own folder is put back.
    const std::string openFolder = engine.Settings().Project().Folder;
    engine.Folders().NewFolderName();
    restored.Folder = engine.Settings().Project().Folder;
    engine.Settings().Project().Folder = openFolder;

    const std::string folder = HomeFolder() + restored.Folder;
    if (!EnsureFolder(folder))
        throw TFileError(folder, "Cannot create folder");
    std::vector<TRestoredFile> files;
    try {
        // The list is assigned when the call returns, so the handler's loop takes back files after
        // a failure in the later steps.
        files = RestoreBackupArchive(
            archivePath, folder,
            [&](const std::string& fileName) -> std::optional<std::string> {
                const auto place = places.find(fileName);
                return place == places.end() ? std::nullopt : std::optional(place->second);
            },
            progress);
        // The unpacked project file still names the data folder it was backed up from; without
        // this rewrite the restored project would not use its own files.
        TIniFile ini = LoadIniFile(restored.ProjectFile);
        ini.WriteString("Project", "Folder", restored.Folder);
        SaveIniFile(restored.ProjectFile, ini);
        restored.Name = ini.ReadString("Project", "Name", "Untitled");
    } catch (...) {
        // Every file the restore wrote is new, so taking them back leaves
        // the projects as they were.
        std::error_code ignored;
        for (const TRestoredFile& file : files)
            fs::remove(file.Path, ignored);
        fs::remove(folder, ignored);  // only when empty
        throw;
    }
    return restored;
}

}  // namespace vidlomar
