/*
 * Runs the open, save, save as, close and save-changes commands over one engine, one frame table
 * and one set of user prompts. Open and Close both go through AskAboutChanges first, which may
 * itself run a save, and only its Stop answer ends them early. Save and Save As share
 * SaveProjectCommand, which settles the target name, writes the project, and only then removes the
 * data folder of a project it replaced. The modified flag ties the commands together: it decides
 * whether the question is asked, and a finished save, open or discard clears it.
 */
#include "commands/project_commands.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/capture_engine.h"
#include "errors.h"
#include "frames/frames.h"
#include "paths/plain_name.h"
#include "paths/same_path.h"
#include "project/data_folder.h"

namespace vidlomar {
namespace {

// The project's name: its file name without the extension.
std::string ProjectNameOf(const std::string& projectFile) {
    // Only the last extension goes: "tours/My.Tour.vqp" gives "My.Tour". An empty path, as a
    // project never saved has, gives an empty name.
    return std::filesystem::path(projectFile).stem().string();
}

bool Exists(const std::string& path) {
    std::error_code error;
    // With the error_code overload a failed lookup does not throw; it counts as a file that does
    // not exist.
    return std::filesystem::exists(path, error);
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    // The separator goes in front of each name but the first, so "a" and "b" give "a, b" and an
    // empty list gives an empty string.
    for (const std::string& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

// A folder made for a Save As that did not complete.
void RemoveQuietly(std::string folder) {
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    try {
        RemoveFolderWithFiles(folder);
    } catch (const TFileError&) {
        // Left for the folder clean-up of the project list; it holds copies only.
    }
}

}  // namespace

TProjectCommands::TProjectCommands(TCaptureEngine& engine, TFrames& frames, TProjectUi& ui)
    : engine_(engine), frames_(frames), ui_(ui) {}

// Kept means the project has nothing left to lose, Discarded means the user gave the changes up,
// and Stop means the calling command must not go on. Open needs the first two apart, because after
// Discarded the old project can no longer stay open if loading fails.
TProjectCommands::TChangesAnswer TProjectCommands::AskAboutChanges() {
    if (!modified_)
        return TChangesAnswer::Kept;
    const std::string question =
        " " + engine_.ProjectFile().ProjectDisplayName() + "  هل تريد حفظ تغيير نمط المشروع ؟";
    switch (ui_.AskSaveChanges(question)) {
        case TSaveChangesAnswer::Yes:
            // A save that returns false, for instance because the name dialog was cancelled, stops
            // the calling command as well, so the changes are not lost by going on.
            return Save() ? TChangesAnswer::Kept : TChangesAnswer::Stop;
        case TSaveChangesAnswer::No:
            // An empty path marks a project that was never saved. No project file refers to its
            // data folder, so that folder is cleared; a saved project keeps its files and is only
            // flagged, and Open reads that flag later.
            if (engine_.ProjectFile().Path().empty()) {
                engine_.Folders().ClearProjectFolder();
            } else {
                // Its files on disk are newer than its saved table.
                engine_.UserFlags().MarkClosedUnsaved(engine_.ProjectFile().Path());
            }
            return TChangesAnswer::Discarded;
        case TSaveChangesAnswer::Cancel:
            break;
    }
    return TChangesAnswer::Stop;
}

bool TProjectCommands::AskToSaveChanges() {
    return AskAboutChanges() != TChangesAnswer::Stop;
}

// Asks nothing and saves nothing, so callers must have settled the changes with AskAboutChanges
// before.
void TProjectCommands::DiscardProject() {
    engine_.FrameListEvents().FrameListReset(0);
    if (frames_.Active())
        frames_.Empty();
    modified_ = false;
    ui_.ProjectClosed();
}

bool TProjectCommands::Close() {
    if (AskAboutChanges() == TChangesAnswer::Stop)
        return false;
    DiscardProject();
    return true;
}

bool TProjectCommands::Open(const std::string& projectFile) {
    const TChangesAnswer answer = AskAboutChanges();
    if (answer == TChangesAnswer::Stop)
        return false;
    ui_.ProjectOpening(ProjectNameOf(projectFile));
    bool opened = false;
    try {
        opened = engine_.ProjectFile().LoadProject(projectFile, frames_);
    } catch (...) {
        // The user let the old project go (its folder may be gone already).
        if (answer == TChangesAnswer::Discarded)
            DiscardProject();
        throw;
    }
    // A load that returns false is treated like one that throws: the old project is closed only if
    // its changes were discarded, otherwise it is not discarded.
    if (!opened) {
        if (answer == TChangesAnswer::Discarded)
            DiscardProject();
        return false;
    }
    engine_.UserFlags().SetCompleteRebuild(true);
    modified_ = false;
    ui_.ProjectOpened();
    // The flag tested here is the one AskAboutChanges sets on No. It is cleared only when the
    // rebuild ran to its end.
    if (engine_.UserFlags().WasClosedUnsaved(projectFile) ||
        engine_.Settings().Project().Frames == 0) {
        // Cancelled, the rest is redrawn at the next open.
        if (ui_.RebuildThumbnails(engine_.Settings().Project().Frames))
            engine_.UserFlags().ClearClosedUnsaved(projectFile);
    }
    return true;
}

bool TProjectCommands::SaveProjectCommand(bool saveAs) {
    if (!frames_.Active())
        return false;
    // The range is not put back afterwards, neither on the early returns nor after the save.
    frames_.CancelRange();
    if (frames_.IsEmpty())
        return false;
    ui_.BeforeSave();

    const bool neverSaved = engine_.ProjectFile().Path().empty();
    std::string target = engine_.ProjectFile().Path();
    std::string name = engine_.Settings().Project().Name;
    std::string description = engine_.Settings().Project().Description;
    // Saving over another project: its data folder goes once this one is saved.
    std::optional<std::string> overwrittenFolder;
    TProjectFileMode mode = TProjectFileMode::Update;
    // A plain save of a project that already has a file skips this block and keeps its path, name,
    // description and Update mode.
    if (neverSaved || saveAs) {
        if (!ui_.AskProjectDetails(name, description)) {
            ui_.ProjectListChanged(ProjectNameOf(engine_.ProjectFile().Path()));
            savedDuringRun_ = true;
            return false;
        }
        // Ends with a usable target or returns false before anything is written. Only the first
        // save of a project goes round again, when the chosen name is taken; Save As offers to
        // overwrite instead.
        for (;;) {
            if (name.empty())
                return false;
            if (!IsPlainFileName(name)) {
                ui_.ShowMessage("The name \"" + name + "\" cannot be used as a project file name");
                return false;
            }
            target = engine_.Folders().ProjectsFolder() + name + ".vqp";
            if (!Exists(target))
                break;
            if (saveAs) {
                // Save As onto the project's own file needs no confirmation and stays in Update
                // mode, with no overwritten folder to remove.
                if (IsSamePath(target, engine_.ProjectFile().Path()))
                    break;
                if (!ui_.Confirm("The project \"" + name +
                                 "\" already exists. Do you want to overwrite it?")) {
                    return false;
                }
                // Read now, because the save replaces the file that names this folder. If no
                // folder name can be read, the command gives up before touching the other project.
                overwrittenFolder = engine_.Folders().ReadProjectFolderName(target);
                if (!overwrittenFolder || overwrittenFolder->empty())
                    return false;
                mode = TProjectFileMode::Replace;
                break;
            }
            ui_.ShowMessage("The project \"" + name + "\" already exists");
            if (!ui_.AskProjectDetails(name, description))
                return false;
        }
    }

    // Copies, not references: the catch block below puts them back, so a failed save leaves the
    // old name, description and path in memory.
    const TProjectSettings before = engine_.Settings().Project();
    const std::string fileBefore = engine_.ProjectFile().Path();
    engine_.Settings().Project().Name = name;
    engine_.Settings().Project().Description = description;
    if (const auto size = engine_.FramePictureSize(1))
        engine_.Operations().ClampMousePositions(size->Width, size->Height);

    std::string newFolder;
    TSaveReport report;
    try {
        if (saveAs && !neverSaved) {
            // The copies are in place before the project file names the new
            // folder; the old project keeps its own.
            const std::string oldFolder = engine_.Folders().ProjectFolder();
            // The old folder's path has to be taken before this call, since ProjectFolder is read
            // again right after it to get the new one.
            engine_.Folders().NewFolderName();
            newFolder = engine_.Folders().ProjectFolder();
            CopyFolderFiles(oldFolder, newFolder);
        }
        report = engine_.ProjectFile().SaveProject(target, frames_, mode);
    } catch (...) {
        // Set before the copying starts, so a copy that broke off halfway is removed too. It is
        // empty when no new folder was made, and then the project's own folder is not touched.
        if (!newFolder.empty())
            RemoveQuietly(newFolder);
        engine_.Settings().Project() = before;
        engine_.ProjectFile().SetPath(fileBefore);
        throw;
    }
    modified_ = false;
    savedDuringRun_ = true;
    ui_.ProjectSaved();

    // The comparison spares the folder this project used before the save, in case the overwritten
    // file named the same one.
    if (overwrittenFolder && *overwrittenFolder != before.Folder) {
        // The project is already written at this point, so a folder that cannot be removed is
        // reported to the user and the command still returns true.
        try {
            engine_.Folders().RemoveDataFolder(*overwrittenFolder);
        } catch (const TFileError& error) {
            ui_.ShowMessage(error.what());
        }
    }
    if (!report.lostCharacterFields.empty()) {
        ui_.ShowMessage(
            "Some characters cannot be stored in the project's code page and were saved as "
            "\"?\": " +
            Joined(report.lostCharacterFields));
    }
    ui_.ProjectListChanged(ProjectNameOf(target));
    return true;
}

}  // namespace vidlomar
