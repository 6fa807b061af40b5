/*
 * Builds the list of projects from the files of the projects folder, and turns captions into file
 * paths and wanted names into free ones. Nothing is cached: each call looks at the disk again.
 */
#include "projectlist/project_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/project_folders.h"
#include "ini/ini_file.h"
#include "project/project_keys.h"
#include "strings/string_table.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;

bool IsProjectFileName(const std::string& name) {
    // Longer than four characters, so a file named just ".vqp" is no project.
    return name.size() > 4 &&
           EqualsIgnoreCase(std::string_view(name).substr(name.size() - 4), ".VQP");
}

}  // namespace

// Cuts at the first dot, so "Demo.v2.vqp" gives "Demo"; a name without a dot comes back whole.
std::string ProjectCaption(std::string_view fileName) {
    return std::string(fileName.substr(0, fileName.find('.')));
}

std::vector<TProjectListItem> FillProjectList(TProjectFolders& folders) {
    std::vector<TProjectListItem> projects;
    const std::string folder = folders.ProjectsFolder();
    std::error_code error;
    // A read error ends the loop quietly, so a missing projects folder leaves just the two fixed
    // items.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (!IsProjectFileName(name) || !it->is_regular_file(typeError))
            continue;
        // The full path is kept because the file name cannot always be rebuilt from the caption.
        projects.push_back({TProjectItemKind::Project, ProjectCaption(name), 1, folder + name});
    }
    // Letters outside ASCII (Arabic has no case) compare as they are.
    std::stable_sort(projects.begin(), projects.end(), [](const auto& a, const auto& b) {
        return ToUpperAscii(a.Caption) < ToUpperAscii(b.Caption);
    });

    // Added after sorting, so these two stay on top.
    std::vector<TProjectListItem> items;
    items.push_back({TProjectItemKind::NewMovie, Str("NewMovieItem"), 0, {}});
    items.push_back({TProjectItemKind::Import, Str("ImportProjectItem"), 2, {}});
    items.insert(items.end(), projects.begin(), projects.end());
    return items;
}

// Tries "Demo", "Demo (2)", "Demo (3)" and so on. A leftover ".dta" blocks a name too, or a new
// project would meet an old frames table. Nothing is reserved: the caller must create the file.
std::string FreeProjectName(const std::string& projectsFolder, const std::string& wanted) {
    for (int n = 1;; ++n) {
        const std::string name = n == 1 ? wanted : wanted + " (" + std::to_string(n) + ")";
        std::error_code error;
        if (!fs::exists(projectsFolder + name + ".vqp", error) &&
            !fs::exists(projectsFolder + name + ".dta", error))
            return name;
    }
}

std::string ProjectFileOf(TProjectFolders& folders, std::string_view caption) {
    return folders.ProjectsFolder() + std::string(caption) + ".vqp";
}

// Missing keys give empty texts. Line breaks in "Info" are stored encoded, as an ini value takes
// one line.
TProjectInfo ProjectInfo(const std::string& projectFile) {
    const TIniFile ini = LoadIniFile(projectFile);
    return {ini.ReadString("Project", "Description", ""),
            DecodeLineBreaks(ini.ReadString("Project", "Info", ""))};
}

}  // namespace vidlomar
