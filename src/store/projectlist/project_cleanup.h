#pragma once
// Recovering the space of deleted projects and orphaned frame files. Only
// files inside data folders of the program folder (names of digits only) are
// ever deleted; links are neither followed nor deleted.

#include <cstdint>
#include <string>

namespace vidlomar {

class TProjectFolders;

struct TCleanUpReport {
    uint64_t FreedBytes = 0;
    int Projects = 0;     // data folders that lost files, or were removed
    int FailedFiles = 0;  // files that could not be deleted
};

// 1. Reads the "Folder" of every project file; 2. in each such data folder
// deletes the frame files ("frame" in the name, not ".bmp" or ".jpg") whose
// name without its last four characters is no "frame" + FrameID of the
// folder's projects; 3. removes every other data folder with its files.
// A folder whose projects' frames tables cannot all be read is left alone, as
// is `openProjectFolder` (the folder of a project being recorded or edited,
// whose rows may not be saved yet). TFileError, before anything is deleted,
// when a project file cannot be read.
TCleanUpReport CleanUpProjects(TProjectFolders& folders, const std::string& openProjectFolder = {});

// "0.0 meg recovered from 0 projects. 0 files failed."
std::string CleanUpMessage(const TCleanUpReport& report);

}  // namespace vidlomar
