/*
 * Stages the page and script of a SCORM package and zips the staged folder. WriteScormPageFiles
 * has to run before PackageFilesOf lists the folder; that list goes into ScormManifestFor, and the
 * manifest then steers WriteScormPackage, which packs exactly the files it names. The question
 * count comes from the build state, so the movie must be built first. Failures handled here
 * surface as TScormPackageError, and a stopped write as TScormPackageCancelled.
 */
#include "scorm_package.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "archive/zip_output_file.h"
#include "build_texts.h"
#include "errors.h"
#include "fs/file_bytes.h"
#include "movie_builder.h"
#include "movie_page_files.h"
#include "project/project_settings.h"

namespace fs = std::filesystem;

namespace vidlomar {
namespace {

// Closes an archive without writing it, which is what every early exit by exception needs.
struct TZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using TZipHandle = std::unique_ptr<zip_t, TZipDiscard>;

// Pictures, sounds and the player's code are compressed already; storing
// them saves time and nothing else.
bool StoredAsIs(std::string_view name) {
    // The comparison is case-sensitive: "A.JPG" is deflated, which costs time but does no harm.
    return name.ends_with(".mp3") || name.ends_with(".jpg") || name.ends_with(".png");
}

// `state` is the address of the caller's std::function, registered in WriteScormPackage. libzip
// passes a fraction, cut to whole percents here: 0.459 is reported as 45.
void ReportProgress(zip_t* /*archive*/, double done, void* state) {
    const auto& progress = *static_cast<const std::function<void(int)>*>(state);
    progress(static_cast<int>(done * 100));
}

int AskCancelled(zip_t* /*archive*/, void* state) {
    const auto& cancelled = *static_cast<const std::function<bool()>*>(state);
    // A nonzero result makes libzip abandon zip_close.
    return cancelled() ? 1 : 0;
}

}  // namespace

// The attributes carry numbers only, so nothing needs escaping. A pass mark of 120 is written as
// 100, the same clamp that ScormManifestFor applies, which keeps page and manifest in agreement.
std::string ScormScriptElement(const TScormOptions& options, int questionCount) {
    return "<script src=\"" + std::string(kScormScriptName) + "\" data-pass-mark=\"" +
           std::to_string(std::clamp(options.passMark, 0, 100)) + "\" data-completed-at-end=\"" +
           (options.completedAtEnd ? "1" : "0") + "\" data-questions=\"" +
           std::to_string(std::max(questionCount, 0)) + "\"></script>\n";
}

std::vector<std::string> PackageFilesOf(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        // An entry whose type cannot be read counts as no regular file and is passed over, whereas
        // an error of the iteration itself ends the loop and throws below.
        if (it->is_regular_file(typeError))
            files.push_back(fs::relative(it->path(), folder, typeError).generic_string());
    }
    if (error)
        throw TScormPackageError(BuildText("BuildFileNotFound", folder));
    // Directory order is unspecified; sorting gives the same manifest and archive order for the
    // same files.
    std::sort(files.begin(), files.end());
    return files;
}

// The folders are joined to file names directly, so each must end with a separator.
void WriteScormPageFiles(const TMovieBuildState& state, const TProjectSettings& project,
                         const TScormOptions& options, const std::string& homeFolder,
                         const std::string& playerFolder, const std::string& stagingFolder) {
    // Read before anything is written, so that a missing script leaves the staging folder as it
    // was.
    const std::string scriptPath = homeFolder + std::string(kScormScriptName);
    std::string script;
    try {
        script = ReadFileBytes(scriptPath);
    } catch (const TFileError&) {
        throw TScormPackageError(BuildText("BuildFileNotFound", scriptPath));
    }
    TPageFiles files =
        MoviePageFiles(state, project, PageTemplate::Standard, homeFolder, playerFolder,
                       std::string(kScormMovieName), stagingFolder + std::string(kScormPageName));
    // After the movie's own script block, whose handler it wraps.
    files.values.javaScript += ScormScriptElement(options, state.questionCount);
    // The script element must have been appended by now, since this call writes out the page.
    WritePageFiles(files);
    try {
        WriteFileAtomically(stagingFolder + std::string(kScormScriptName), script);
    } catch (const TFileError& failure) {
        throw TScormPackageError(BuildText("BuildCannotSave", failure.Path()));
    }
}

TScormManifest ScormManifestFor(const TMovieBuildState& state, const TProjectSettings& project,
                                const TScormOptions& options,
                                std::vector<std::string> stagedFiles) {
    TScormManifest manifest{.identifier = project.Name,
                            .title = project.Name,
                            .description = project.Description,
                            .launchFile = std::string(kScormPageName),
                            .files = std::move(stagedFiles),
                            .masteryScore = std::nullopt};
    // A movie without questions gets no mastery score, so the system has no pass mark to hold a
    // learner to.
    if (state.questionCount > 0)
        manifest.masteryScore = std::clamp(options.passMark, 0, 100);
    return manifest;
}

// The archive is written under a temporary name and renamed at the end, so an existing package
// stays in place until the new one is complete.
void WriteScormPackage(const std::string& stagingFolder, const TScormManifest& manifest,
                       const std::string& packagePath, const TScormPackageProgress& progress) {
    const std::string xml = ScormManifestXml(manifest);
    const std::string temp = packagePath + ".writing";
    std::error_code ignored;
    fs::remove(temp, ignored);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* output = NewZipOutputFile(temp, &error);
    TZipHandle archive(output ? zip_open_from_source(output, ZIP_CREATE, &error) : nullptr);
    zip_error_fini(&error);
    if (!archive) {
        // The archive takes over the source only when opening succeeds; after a failure it is
        // still ours to free.
        if (output)
            zip_source_free(output);
        throw TScormPackageError(BuildText("BuildCannotSave", packagePath));
    }
    const auto add = [&](const std::string& name, zip_source_t* source) {
        if (!source)
            throw TScormPackageError(BuildText("BuildFileNotFound", name));
        // On success the source belongs to the archive, on failure to the caller. An entry of the
        // same name is overwritten, so `manifest.files` must not name the manifest itself.
        const zip_int64_t index =
            zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            throw TScormPackageError(BuildText("BuildCannotSave", packagePath));
        }
        zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index),
                                 StoredAsIs(name) ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 6);
    };
    // The manifest first, where systems look for it.
    add(std::string(kScormManifestName),
        zip_source_buffer(archive.get(), xml.data(), xml.size(), 0));
    for (const std::string& file : manifest.files) {
        const std::string path = stagingFolder + file;
        std::error_code statError;
        if (!fs::is_regular_file(path, statError))
            throw TScormPackageError(BuildText("BuildFileNotFound", path));
        // The file's content is read during zip_close, so the staged files must stay untouched
        // until then.
        add(file, zip_source_file(archive.get(), path.c_str(), 0, -1));
    }
    // libzip keeps the bare address of the function, so `progress` must outlive zip_close. The
    // casts only fit the void pointer parameter; the callbacks use the functions as const.
    if (progress.progress)
        zip_register_progress_callback_with_state(
            archive.get(), 0.01, ReportProgress, nullptr,
            const_cast<std::function<void(int)>*>(&progress.progress));
    if (progress.cancelled)
        zip_register_cancel_callback_with_state(
            archive.get(), AskCancelled, nullptr,
            const_cast<std::function<bool()>*>(&progress.cancelled));
    if (zip_close(archive.get()) != 0) {
        // Asked again to tell a cancelled write from a failed one, so the function must go on
        // answering true once it has done so.
        const bool cancelled = progress.cancelled && progress.cancelled();
        fs::remove(temp, ignored);
        if (cancelled)
            throw TScormPackageCancelled();
        throw TScormPackageError(BuildText("BuildCannotSave", packagePath));
    }
    // Letting the handle discard it as well would free the archive twice. After a failed zip_close
    // the archive still exists, and there the handle does the cleaning up.
    archive.release();  // zip_close freed it
    std::error_code renameError;
    fs::rename(temp, packagePath, renameError);
    if (renameError) {
        fs::remove(temp, ignored);
        throw TScormPackageError(BuildText("BuildCannotSave", packagePath));
    }
}

}  // namespace vidlomar
