#pragma once
// Backup and plug-in archives (".sqz", ".sqx"): ZIP files holding a flat list
// of files. Entries are restored by their file name alone, so an archive from
// elsewhere can never write outside the folder it is restored into.

#include <cstdint>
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
    const std::string& Text() const { return text_; }
    const std::string& Path() const { return path_; }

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

// The most a restore may unpack, by the sizes the archive declares. A
// project's backup is mostly frame pictures and clips that are compressed
// already; hours of recording stay well under a gigabyte, so 4 GiB leaves room
// for any real backup while an archive bomb is refused before it fills the
// disk.
inline constexpr uint64_t kMaxRestoreBytes = uint64_t{4} << 30;

// Why a restore of `declaredBytes` into a file system with `freeBytes` free
// is refused: "Archive too large to restore (over 4 GB)" or "Not enough free
// disk space to restore the archive"; nothing when it may go ahead.
std::optional<std::string> RestoreSizeRefusal(uint64_t declaredBytes, uint64_t freeBytes);

struct TArchiveEntry {
    std::string FileName;  // the entry's file name
    uint64_t Size = 0;     // as the archive declares it
};

// The file entries a restore would write, in the archive's order. Throws
// TArchiveError.
std::vector<TArchiveEntry> ListBackupArchive(const std::string& archivePath);

// For one entry's file name: where to write it instead of the target folder,
// or nothing to keep it there. The returned path is used as given.
using TRestoreRedirect = std::function<std::optional<std::string>(const std::string& fileName)>;

struct TRestoredFile {
    std::string FileName;  // the entry's file name
    std::string Path;      // where it was written
};

// Restores every file entry into `targetFolder` (which must exist) by its file
// name; folders, links and names that are empty, "." or ".." are skipped.
// Refused before anything is written when the declared sizes add up to more
// than RestoreSizeRefusal allows for the target's file system. Everything is
// unpacked beside the target and checked, each entry against its declared
// size, before any file is put in place; an entry that cannot be put in place
// takes back the ones placed before it, so a failed restore leaves the
// folders as they were. Existing files are overwritten. Throws TArchiveError.
std::vector<TRestoredFile> RestoreBackupArchive(const std::string& archivePath,
                                                const std::string& targetFolder,
                                                const TRestoreRedirect& redirect = {},
                                                const TArchiveProgress& progress = {});

}  // namespace vidlomar
