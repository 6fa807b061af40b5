/*
 * Gathers the paths and values of a movie's page without filling it in; folders and file names are
 * joined as they stand, so homeFolder and shippedFolder must end with a separator.
 */
#include "movie_page_files.h"

#include <filesystem>
#include <system_error>

#include "project/project_settings.h"

namespace vidlomar {

std::string PagePlayerFolder(const std::string& homeFolder, const std::string& shippedFolder) {
    // The error_code form does not throw, so a path that cannot be examined counts as absent and
    // the shipped folder is returned, which is not tested itself.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(homeFolder + "ruffle/ruffle.js", ignored))
        return homeFolder + "ruffle/";
    return shippedFolder + "ruffle/";
}

TPageFiles MoviePageFiles(const TMovieBuildState& state, const TProjectSettings& project,
                          PageTemplate kind, const std::string& homeFolder,
                          const std::string& playerFolder, const std::string& movieFileName,
                          const std::string& pagePath) {
    // Read once for both uses, so the page's scoring script and the block that calls doScoring
    // agree.
    const std::string scoring = ScoringScriptOf(state.scoringUsed, homeFolder);
    return {.templatePath = homeFolder + TemplateFileName(kind),
            .playerFolder = playerFolder,
            .pagePath = pagePath,
            .values = {.movieName = movieFileName,
                       .movieWidth = state.movieWidth,
                       .movieHeight = state.movieHeight,
                       .loopMovie = project.LoopMovie,
                       .title = project.Name,
                       .scoringScript = scoring,
                       .javaScript = FsCommandScriptBlock(scoring, state.pageScripts,
                                                          state.pageScriptCount)}};
}

}  // namespace vidlomar
