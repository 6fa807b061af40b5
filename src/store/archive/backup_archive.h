#pragma once
// Backup and plug-in archives (".sqz", ".sqx"): ZIP files holding a flat list
// of files. Entries are restored by their file name alone, so an archive from
// elsewhere can never write outside the folder it is restored into.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vidlomar {

// An archive operation that failed; what() is one of the archive texts
// ("Cannot read file", "Cannot read archive", "Invalid archive type", ...),
// followed by ": " and the file concerned.
class TArchiveError : public std::runtime_error {
  public:
    TArchiveError(const std::string& text, const std::string& path)
        : std::runtime_error(text + ": " + path), text_(text), path_(path) {}
    const std::string& text() const { return text_; }
    const std::string& path() const { return path_; }

  private:
    std::string text_;
    std::string path_;
};

// 0..100 while working.
using TArchiveProgress = std::function<void(int percent)>;

// Writes `files`, each under its file name, at the best compression. The
// archive appears whole or not at all. Throws TArchiveError.
void WriteBackupArchive(const std::string& archivePath, const std::vector<std::string>& files,
                        const TArchiveProgress& progress = {});

// For one entry's file name: where to write it instead of the target folder,
// or nothing to keep it there. The returned path is used as given.
using TRestoreRedirect = std::function<std::optional<std::string>(const std::string& fileName)>;

struct TRestoredFile {
    std::string FileName;  // the entry's file name
    std::string Path;      // where it was written
};

// Restores every file entry into `targetFolder` (which must exist) by its file
// name; folders, links and names that are empty, "." or ".." are skipped.
// Everything is unpacked and checked before any file is put in place, so a
// damaged archive leaves the folders as they were. Existing files are
// overwritten. Throws TArchiveError.
std::vector<TRestoredFile> RestoreBackupArchive(const std::string& archivePath, const std::string& targetFolder,
                                                const TRestoreRedirect& redirect = {},
                                                const TArchiveProgress& progress = {});

}  // namespace vidlomar
