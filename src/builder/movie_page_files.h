#pragma once
// The page of a built movie from what the build left behind and the
// project's settings: which template, which values, which player files.

#include <string>

#include "movie_builder.h"
#include "page_export.h"

namespace vidlomar {

struct TProjectSettings;

// The player's files for the pages: the home folder's "ruffle/" when it has
// them, else the shipped folder's.
std::string PagePlayerFolder(const std::string& homeFolder, const std::string& shippedFolder);

// The page of the movie `movieFileName` (a name without a folder) at
// `pagePath`, filled from `state` and `project`, with the template and
// "scoring.js" of `homeFolder`.
TPageFiles MoviePageFiles(const TMovieBuildState& state, const TProjectSettings& project,
                          PageTemplate kind, const std::string& homeFolder,
                          const std::string& playerFolder, const std::string& movieFileName,
                          const std::string& pagePath);

}  // namespace vidlomar
