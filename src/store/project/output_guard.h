#pragma once
// Where a build and a command-line run may not write: over the open
// project's own files, or the result file over the movie. Paths are compared
// resolved (links, "." and ".." followed), so another spelling cannot slip by.

#include <string>

#include "errors.h"

namespace vidlomar {

// A path refused as a target; the message names it.
class TOutputPathError : public TFileError {
  public:
    using TFileError::TFileError;
};

// What of the open project no output may replace.
struct TProjectFiles {
    std::string projectFile;  // the ".vqp"; empty while never saved
    std::string dataFolder;   // empty when the project has none yet
};

// Throws TOutputPathError when `path` is the project file, its frames table
// or the table's backup, or lies inside the data folder.
void CheckOutsideProject(const std::string& path, const TProjectFiles& project);

// Throws TOutputPathError when the result file is the movie itself. An empty
// path is never refused.
void CheckResultBesideMovie(const std::string& outputPath, const std::string& resultPath);

}  // namespace vidlomar
