/*
 * Frees disk space in two phases that share one map from data folder name to the frame names in
 * use there. The first phase reads the project files and their frames tables into the map and
 * deletes nothing. The second deletes orphaned frame files in folders the map knows, then empties
 * and removes the numbered folders it does not know. Deletions go through DeleteFiles, which adds
 * up the freed bytes and failures for the report that CleanUpMessage turns into text.
 */
#include "projectlist/project_cleanup.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <vector>

#include "engine/project_folders.h"
#include "errors.h"
#include "frames/frames.h"
#include "paths/home_folder.h"
#include "project/project_file_error.h"
#include "projectlist/project_list.h"
#include "tablefile/frames_table_file.h"
#include "text/number_format.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {
namespace fs = std::filesystem;

// An empty name is refused, as all_of is true for an empty range. The unsigned char parameter
// matters because isdigit is undefined for negative values.
bool AllDigits(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A real folder, not a link to one.
bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

// One per data folder, not per project: projects that name the same folder add their frames to the
// same set, and one failed table clears `complete` for them all.
struct TFolderUse {
    std::set<std::string> frameNames;  // "frame" + FrameID, lower-cased
    bool complete = true;              // every project's table was read
};

// Loads the table into a TFrames of its own and adds its frame names to `use`. A failed read is
// recorded instead of ignored, because missing names would make frames still in use look like
// orphans.
void CollectFrameNames(const std::string& projectFile, TFolderUse& use) {
    TFrames table;
    table.Open();
    try {
        LoadFramesTable(table, FramesTablePath(projectFile));
    } catch (const TFileError&) {
        use.complete = false;  // no table, or an unreadable one
        return;
    } catch (const TConvertError&) {
        use.complete = false;
        return;
    }
    for (table.First(); !table.Eof(); table.Next())
        use.frameNames.insert("frame" + ToLowerAscii(table.Field(TFrameField::FrameID).AsString()));
}

// "Frame12.abc" is lower-cased and cut to "frame12", then looked up among the names
// CollectFrameNames built the same way. Names without "frame" in them are kept.
bool IsOrphan(const std::string& fileName, const TFolderUse& use) {
    const std::string lower = ToLowerAscii(fileName);
    if (lower.find("frame") == std::string::npos || lower.find(".bmp") != std::string::npos ||
        lower.find(".jpg") != std::string::npos || lower.size() < 4) {
        return false;
    }
    return use.frameNames.count(lower.substr(0, lower.size() - 4)) == 0;
}

// Deletes the regular files of `folder` that `doomed` picks; true when one went.
template <typename Pick>
bool DeleteFiles(const fs::path& folder, Pick doomed, TCleanUpReport& report) {
    // Collected first and deleted afterwards, since a directory iterator need not cope with
    // entries vanishing under it.
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (fs::is_regular_file(it->symlink_status(typeError)) &&
            doomed(it->path().filename().string())) {
            files.push_back(it->path());
        }
    }
    bool deleted = false;
    for (const fs::path& file : files) {
        std::error_code fileError;
        std::error_code sizeError;
        // The size has to be asked before the file is gone. On failure file_size returns the
        // largest possible value, so such a file adds 0 below.
        const uintmax_t size = fs::file_size(file, sizeError);
        // remove returns false without an error when the file no longer exists; that counts as
        // failed too.
        if (fs::remove(file, fileError) && !fileError) {
            report.FreedBytes += sizeError ? 0 : size;
            deleted = true;
        } else {
            ++report.FailedFiles;
        }
    }
    return deleted;
}

}  // namespace

TCleanUpReport CleanUpProjects(TProjectFolders& folders, const std::string& openProjectFolder) {
    const std::string home = HomeFolder();
    const std::string projects = folders.ProjectsFolder();

    // Data folder name -> the frames its projects use. Read whole before
    // anything is deleted, so an unreadable project file deletes nothing.
    std::map<std::string, TFolderUse> used;
    std::error_code error;
    for (fs::directory_iterator it(projects, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (name.size() < 4 || ToLowerAscii(name.substr(name.size() - 4)) != ".vqp" ||
            !it->is_regular_file(typeError)) {
            continue;
        }
        std::optional<std::string> folder;
        try {
            folder = folders.ReadProjectFolderName(it->path().string());
        } catch (const TProjectFileError&) {
            continue;  // a folder outside the program folder: nothing of ours
        }
        // Indexing creates the map entry even when the frames table then fails to load, and that
        // entry keeps the folder out of the unused ones below.
        if (folder && !folder->empty())
            CollectFrameNames(it->path().string(), used[*folder]);
    }
    // Projects missed by a broken listing would make their data folders look unused, so the
    // clean-up stops here.
    if (error)
        throw TFileError(projects, "Cannot read folder");

    TCleanUpReport report;
    for (const auto& entry : used) {
        const std::string& folder = entry.first;
        const auto& use = entry.second;
        // A project may name a folder that is not all digits; its files are left alone.
        if (!AllDigits(folder) || folder == openProjectFolder || !use.complete ||
            !IsFolder(home + folder)) {
            continue;
        }
        const bool deleted = DeleteFiles(
            home + folder, [&use](const std::string& file) { return IsOrphan(file, use); }, report);
        if (deleted)
            ++report.Projects;
    }

    // Listed first: the folder is not changed while it is being read.
    std::vector<fs::path> unused;
    for (fs::directory_iterator it(home, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // `used` also holds the folders with unreadable tables, so those are not removed either.
        if (AllDigits(name) && !used.count(name) && name != openProjectFolder &&
            IsFolder(it->path())) {
            unused.push_back(it->path());
        }
    }
    for (const fs::path& folder : unused) {
        const bool deleted = DeleteFiles(
            folder, [](const std::string&) { return true; }, report);
        std::error_code removeError;
        // Fails, leaving the folder, when it holds anything but files.
        const bool removed = fs::remove(folder, removeError) && !removeError;
        // A folder that was already empty loses no files but still counts once it is removed.
        if (deleted || removed)
            ++report.Projects;
    }
    return report;
}

std::string CleanUpMessage(const TCleanUpReport& report) {
    return FormatGrouped(static_cast<double>(report.FreedBytes / 1024000), 1) +
           " meg recovered from " + std::to_string(report.Projects) + " projects. " +
           std::to_string(report.FailedFiles) + " files failed.";
}

}  // namespace vidlomar
