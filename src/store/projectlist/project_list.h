#pragma once
// The start page's project list as data: the new-movie item, the import item
// and one item per project file of the projects folder, in the list's order.
// The GUI shows the items; it never reads the folder itself.

#include <string>
#include <string_view>
#include <vector>

namespace vidlomar {

class TProjectFolders;

enum class TProjectItemKind { NewMovie, Import, Project };

struct TProjectListItem {
    TProjectItemKind Kind = TProjectItemKind::Project;
    std::string Caption;
    int ImageIndex = 1;       // 0 new movie, 1 project, 2 import
    std::string ProjectFile;  // full path; empty for the two fixed items
};

// A project file's caption: its file name up to the first "." ("a.b.vqp" is "a").
std::string ProjectCaption(std::string_view fileName);

// The new-movie item, the import item, then every "*.vqp" (extension in any
// letter case) of the projects folder by caption, compared upper-cased.
// TFileError when the projects folder cannot be created.
std::vector<TProjectListItem> FillProjectList(TProjectFolders& folders);

// The first name from `wanted`, "wanted (2)", "wanted (3)", ... whose project
// and frames table files do not exist in `projectsFolder` yet.
std::string FreeProjectName(const std::string& projectsFolder, const std::string& wanted);

// The path of the project named `caption` in the projects folder.
std::string ProjectFileOf(TProjectFolders& folders, std::string_view caption);

struct TProjectInfo {
    std::string Description;
    std::string Info;  // lines separated by CR
};

// "Description" and "Info" of section "Project"; empty texts for a missing
// file. TFileError when the file cannot be read.
TProjectInfo ProjectInfo(const std::string& projectFile);

}  // namespace vidlomar
