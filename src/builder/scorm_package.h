#pragma once
// A SCORM 1.2 package: the ZIP file a learning management system takes in,
// holding the manifest and the files of one sharable content object (the
// movie, its page with the player, and the script that reports to the
// system). Plain C++; throws TScormPackageError with the message the user
// sees.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "scorm_manifest.h"

namespace vidlomar {

struct TMovieBuildState;
struct TProjectSettings;

// The names inside the package: plain ASCII, as every system unpacks them.
inline constexpr std::string_view kScormPageName = "index.htm";
inline constexpr std::string_view kScormMovieName = "movie.swf";
// The shipped script that finds the system's API and reports to it.
inline constexpr std::string_view kScormScriptName = "vidlomar_scorm.js";

inline constexpr int kDefaultScormPassMark = 80;

// The options of the SCORM export, kept with the project.
struct TScormOptions {
    int passMark = kDefaultScormPassMark;  // percent of the questions that passes, 0..100
    bool completedAtEnd = true;            // a movie without questions completes at its end
};

class TScormPackageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
// The user stopped the package; nothing to tell.
class TScormPackageCancelled : public TScormPackageError {
  public:
    TScormPackageCancelled() : TScormPackageError("cancelled") {}
};

// The script element of the page that loads the reporting script, with the
// options and the number of questions as its data attributes.
std::string ScormScriptElement(const TScormOptions& options, int questionCount);

// Every regular file under `folder`, as sorted paths relative to it with
// "/" between names.
std::vector<std::string> PackageFilesOf(const std::string& folder);

// Writes the page of the movie built into `stagingFolder` + kScormMovieName
// there, as kScormPageName, with the home folder's template and scoring
// script, the reporting script copied from `homeFolder` beside it, and the
// player in "ruffle/". Throws TPageTemplateError or TPageExportError as the
// page export does, TScormPackageError when the script is missing.
void WriteScormPageFiles(const TMovieBuildState& state, const TProjectSettings& project,
                         const TScormOptions& options, const std::string& homeFolder,
                         const std::string& playerFolder, const std::string& stagingFolder);

// The manifest for the staged files: the project's name and description,
// the page as the launch file, the pass mark as mastery score when the movie
// has questions.
TScormManifest ScormManifestFor(const TMovieBuildState& state, const TProjectSettings& project,
                                const TScormOptions& options, std::vector<std::string> stagedFiles);

struct TScormPackageProgress {
    std::function<void(int percent)> progress;  // 0..100 while writing
    std::function<bool()> cancelled;            // true stops the package
};

// Writes `manifest` and every file of `stagingFolder` (which must be those
// of manifest.files) into the ZIP `packagePath`: beside it first, then
// renamed over it, so that the package appears whole or not at all and one
// that was there stays as it was on any failure or a cancel. Throws
// TScormPackageError, or TScormPackageCancelled after a cancel.
void WriteScormPackage(const std::string& stagingFolder, const TScormManifest& manifest,
                       const std::string& packagePath, const TScormPackageProgress& progress = {});

}  // namespace vidlomar
