/*
 * Refuses output paths that would overwrite the open project or, for a result file, the movie, by
 * throwing an error that carries the path and a message from the string table.
 */
#include "project/output_guard.h"

#include "paths/same_path.h"
#include "strings/string_table.h"
#include "tablefile/frames_table_file.h"

namespace vidlomar {

void CheckOutsideProject(const std::string& path, const TProjectFiles& project) {
    bool refused = IsInsideFolder(path, project.dataFolder);
    // A project that was never saved has no files of this kind, so only its data folder counts.
    if (!project.projectFile.empty()) {
        for (const std::string& own : {project.projectFile, FramesTablePath(project.projectFile),
                                       FramesBackupPath(project.projectFile)})
            refused = refused || IsSamePath(path, own);
    }
    if (refused)
        throw TOutputPathError(path, Str("OutputInProject"));
}

void CheckResultBesideMovie(const std::string& outputPath, const std::string& resultPath) {
    if (IsSamePath(outputPath, resultPath))
        throw TOutputPathError(resultPath, Str("ResultIsMovie"));
}

}  // namespace vidlomar
