/*
 * Exports the movie into the folder the user chose, alone, with a web page or as a projector.
 * TMovieFilesExporter asks for the options, and ExportMovieFiles checks the folder, builds the
 * .swf and then makes what goes with it. The later steps read that .swf, so a failed build ends
 * the export. What was chosen is remembered in the project only near the end.
 */
#include "movie_files_export.h"

#include <filesystem>
#include <system_error>

#include "build_texts.h"
#include "engine/capture_engine.h"
#include "page_export.h"
#include "paths/file_name.h"
#include "paths/home_folder.h"
#include "strings/string_table.h"

namespace vidlomar {
namespace {

const char* const kProjectorStub = "flashPlayer.exe";
// The largest movie a Pocket PC shows whole, in pixels.
constexpr int kPocketPcWidthPx = 230;
constexpr int kPocketPcHeightPx = 250;

}  // namespace

// Cuts four characters, so it relies on PagePathOf giving a dot and three letters at the end:
// "/x/demo.htm" becomes "/x/demo.exe".
std::string ProjectorPathOf(const std::string& moviePath) {
    const std::string page = PagePathOf(moviePath);
    return page.substr(0, page.size() - 4) + ".exe";
}

std::optional<std::string> UsableExportFolder(TExportContext& context,
                                              const std::string& directory) {
    // No folder chosen yet: the projects folder.
    const std::string folder =
        ExportFolderOf(directory.empty() ? context.Engine().Folders().ProjectsFolder() : directory);
    // A folder that is a file, or one that cannot be made, stops the export
    // before anything is written.
    const std::string folderPath = folder.substr(0, folder.size() - 1);
    std::error_code error;
    // The path is tested without its last character, the slash: "/x/out/" is looked up as
    // "/x/out". The root folder becomes empty this way and is refused. EnsureFolder comes last, so
    // nothing is created where a file already has that name.
    if (folderPath.empty() ||
        (std::filesystem::exists(folderPath, error) &&
         !std::filesystem::is_directory(folderPath, error)) ||
        !EnsureFolder(folder)) {
        context.ShowMessage(BuildText("BuildCannotSave", folder));
        return std::nullopt;
    }
    return folder;
}

// Returns early when the folder, the build or the page fails, and then leaves the remembered
// settings as they were. `pagePath` is filled only when a page was written.
TExportResult ExportMovieFiles(TExportContext& context, const TExportFileOptions& choice,
                               bool projector, TFMovieProgress* progress) {
    TCaptureEngine& engine = context.Engine();
    const std::optional<std::string> usable = UsableExportFolder(context, choice.Directory);
    if (!usable)
        return {};
    const std::string& folder = *usable;
    const std::string moviePath = folder + choice.FileName + ".swf";
    // A full-screen page's movie closes the window that opened it too.
    const bool fullScreenPage = !projector && !choice.PocketPC && choice.HTML && choice.FullScreen;
    if (!context.BuildMovie(moviePath,
                            projector ? BuildTarget::ProjectorExport : BuildTarget::WebExport,
                            progress, fullScreenPage))
        return {};
    const TMovieBuildState& built = context.Built();
    // The size is known only after the build. This is a notice, not a stop: a movie of 230 by 250
    // passes silently, one 231 wide brings the message, and both are exported.
    if (!projector && choice.PocketPC &&
        (built.movieWidth > kPocketPcWidthPx || built.movieHeight > kPocketPcHeightPx))
        context.ShowMessage(Str("PocketPcTooLarge"));
    TProjectSettings& project = engine.Settings().Project();
    TExportResult result{.made = true, .pagePath = {}};
    if (projector) {
        const std::string exePath = ProjectorPathOf(moviePath);
        // The option says full screen while MakeProjector asks for windowed, hence the negation.
        result.made = MakeProjector(context, moviePath, exePath, !choice.FullScreen);
        if (result.made && choice.AndView)
            context.OpenFile(exePath);
    } else if (choice.PocketPC || choice.HTML) {
        // Pocket PC wins over full screen when both are set, in line with `fullScreenPage` above,
        // which is false for a Pocket PC export.
        const PageTemplate kind = choice.PocketPC     ? PageTemplate::PocketPC
                                  : choice.FullScreen ? PageTemplate::FullScreen
                                                      : PageTemplate::Standard;
        if (!context.WritePage(kind, FileNameOf(moviePath), PagePathOf(moviePath)))
            return {};
        result.pagePath = PagePathOf(moviePath);
        if (choice.AndView)
            context.OpenFile(result.pagePath);
    }
    // `LastExport` holds the .swf path for a projector too, not the .exe.
    project.LastExport = moviePath;
    project.ExportFileName = choice.FileName;
    context.RememberExportFolder(folder);
    return result;
}

// Turns a TPageExportError into a message and false, so callers, the mail export among them, need
// no handler for it and should not report the failure again.
bool MakeProjector(TExportContext& context, const std::string& swfPath, const std::string& exePath,
                   bool windowed) {
    try {
        MakeProjectorFile(HomeFolder() + kProjectorStub, swfPath, exePath, windowed);
        return true;
    } catch (const TPageExportError& failure) {
        context.ShowMessage(failure.what());
        return false;
    }
}

TExportResult TMovieFilesExporter::Run(TExportContext& context) {
    const std::optional<TExportFileOptions> choice = context.AskFileOptions(projector_);
    // No choice means there is nothing to export, so this returns before anything is built or
    // remembered.
    if (!choice)
        return {};
    return ExportMovieFiles(context, *choice, projector_);
}

}  // namespace vidlomar
