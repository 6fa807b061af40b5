#pragma once
// A project's backup archive (".sqz") and its restore into a fresh data
// folder. The archive holds the data folder's files, the project file and the
// frames table file, each under its file name (archive/backup_archive.h).

#include <string>
#include <vector>

#include "archive/backup_archive.h"

namespace vidlomar {

class TCaptureEngine;

inline constexpr const char* kAutoBackupName = "autobackup.sqz";

// Every file of `dataFolder` except preview caches (".VQQ" in the upper-cased
// name) and any project or frames table file, then `projectFile` and its
// frames table file when they exist. Links and sub-folders are left out.
std::vector<std::string> BackupFileList(const std::string& dataFolder,
                                        const std::string& projectFile);

// Writes the archive of the project saved as `projectFile`, whose data folder
// is `dataFolderName`. For an archive named like the automatic backup the
// frames table file gets its ".bak" copy first. Throws TArchiveError and
// TFileError.
void WriteProjectBackup(const std::string& projectFile, const std::string& dataFolderName,
                        const std::string& archivePath, const TArchiveProgress& progress = {});

// For the movie builder: the first build of the open project (its `BackedUp`
// false) sets `BackedUp` and writes "autobackup.sqz" in the projects folder.
// False, writing nothing, when the project was backed up before or was never
// saved. The caller saves the project file for the flag to last.
bool WriteAutoBackup(TCaptureEngine& engine, const TArchiveProgress& progress = {});

struct TRestoredProject {
    std::string Folder;       // the new data folder's name
    std::string ProjectFile;  // where the archive's project file went
    std::string Name;         // the restored project's "Name"
    // The archive's project file name, without its extension, when a project
    // of that name existed: the archive was restored beside it as
    // ProjectFile. Empty when the name was free.
    std::string TakenName;
};

// Restores the archive into a new data folder (named as NewFolderName names
// one; the open project's `Folder` is kept). Its project file and frames
// table file go into the projects folder under the project's name, or the
// next free name ("Demo (2)") when a project has it, and the project file's
// "Folder" names the new folder; no file of the projects folder is replaced.
// Refused, writing nothing, when the archive holds no project file. A restore
// that fails leaves nothing behind. Throws TArchiveError and TFileError.
TRestoredProject RestoreProjectBackup(TCaptureEngine& engine, const std::string& archivePath,
                                      const TArchiveProgress& progress = {});

}  // namespace vidlomar
