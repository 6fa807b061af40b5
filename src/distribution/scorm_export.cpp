/*
 * Turns the open project into one SCORM ZIP. The exporter asks for the options and the folder,
 * then ExportScormPackage builds the movie into a temporary folder, writes the page files beside
 * it, and zips that folder together with a manifest. Each stage reads what the one before left on
 * disk, so their order is fixed. The temporary folder goes when the function returns, whichever
 * way it ends.
 */
#include "scorm_export.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "build_texts.h"
#include "engine/capture_engine.h"
#include "movie_files_export.h"
#include "movie_page_files.h"
#include "page_export.h"
#include "paths/home_folder.h"
#include "paths/shipped_resources.h"
#include "project/project_settings.h"
#include "scorm_package.h"
#include "strings/string_table.h"

namespace fs = std::filesystem;

namespace vidlomar {
namespace {

// A new folder of our own for the package's files, removed with this object.
class TStagingFolder {
  public:
    TStagingFolder() {
        std::error_code error;
        std::string pattern = (fs::temp_directory_path(error) / "vidlomar-scorm-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so it needs a writable buffer, and the
        // finished name is read back from pattern. On any failure path_ stays empty, which callers
        // must test before use.
        if (!error && ::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern + "/";
    }
    ~TStagingFolder() {
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time, while the first object still uses it.
    TStagingFolder(const TStagingFolder&) = delete;
    TStagingFolder& operator=(const TStagingFolder&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace

TExportResult ExportScormPackage(TExportContext& context, const std::string& packagePath,
                                 TFMovieProgress* progress) {
    TStagingFolder staging;
    if (staging.Path().empty()) {
        context.ShowMessage(BuildText("BuildCannotSave", packagePath));
        return {};
    }
    std::unique_ptr<TFMovieProgress> own;
    if (!progress) {
        own = context.MakeProgress();
        progress = own.get();
    }
    if (!context.BuildMovie(staging.Path() + std::string(kScormMovieName), BuildTarget::WebExport,
                            progress, false, true))
        return {};
    const TProjectSettings& project = context.Engine().Settings().Project();
    const TScormOptions options{.passMark = project.ScormPassMark,
                                .completedAtEnd = project.ScormCompletedAtEnd};
    const std::string home = HomeFolder();
    progress->Show();
    progress->ShowStatus(Str("ScormWritingPackage"));
    try {
        WriteScormPageFiles(context.Built(), project, options, home,
                            PagePlayerFolder(home, ShippedFolder()), staging.Path());
        // PackageFilesOf lists the folder while the arguments are evaluated, so the page files
        // must be written by then to get into the manifest. The cancel check reads the flag
        // through the raw pointer, which stays valid for the whole call.
        WriteScormPackage(
            staging.Path(),
            ScormManifestFor(context.Built(), project, options, PackageFilesOf(staging.Path())),
            packagePath,
            {.progress = {}, .cancelled = [progress] { return progress->cancelled.load(); }});
        progress->Hide();
        return {.made = true, .pagePath = {}};
    } catch (const TScormPackageCancelled&) {
        // The user stopped it: nothing to tell.
    } catch (const TScormPackageError& failure) {
        context.ShowMessage(failure.what());
    } catch (const TPageTemplateError& failure) {
        context.ShowMessage(failure.what());
    } catch (const TPageExportError& failure) {
        context.ShowMessage(failure.what());
    }
    progress->Hide();
    return {};
}

TExportResult TScormExporter::Run(TExportContext& context) {
    const std::optional<TExportFileOptions> choice = context.AskScormOptions();
    if (!choice)
        return {};
    const std::optional<std::string> folder = UsableExportFolder(context, choice->Directory);
    if (!folder)
        return {};
    // The parts are joined without a separator, so the folder has to end in a slash.
    const std::string packagePath = *folder + choice->FileName + ".zip";
    const TExportResult result = ExportScormPackage(context, packagePath);
    // A cancelled or failed export leaves the remembered path, name and folder as they were.
    if (result.made) {
        TProjectSettings& project = context.Engine().Settings().Project();
        project.LastExport = packagePath;
        project.ExportFileName = choice->FileName;
        context.RememberExportFolder(*folder);
    }
    return result;
}

}  // namespace vidlomar
