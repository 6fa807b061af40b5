/*
 * Writes files into one zip archive and restores such an archive into a folder, through libzip.
 * Writing goes to a `.writing` file that takes the archive's name only after zip_close has
 * succeeded. A restore picks the entries, checks their declared sizes, unpacks them into a staging
 * folder and only then moves them to their destinations; if a move fails, TPlacedFiles takes back
 * those already made. Folder parts of entry names are dropped both ways, so the files are known by
 * their bare names.
 */
#include "archive/backup_archive.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "archive/zip_output_file.h"
#include "paths/home_folder.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;

// zip_discard drops the handle without writing changes, so leaving on an error does not touch the
// archive on disk.
struct TZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using TZipHandle = std::unique_ptr<zip_t, TZipCloser>;

void ReportProgress(zip_t*, double fraction, void* state) {
    const auto* progress = static_cast<const TArchiveProgress*>(state);
    // Adding 0.5 rounds to the nearest percent: a fraction of 0.126 gives 13.1, reported as 13.
    if (progress && *progress)
        (*progress)(static_cast<int>(fraction * 100.0 + 0.5));
}

// The file name of an entry written with either separator.
std::string EntryFileName(const std::string& entry) {
    // "data\clip.mp3" gives "clip.mp3", while "data/" gives an empty name, which FileEntries
    // skips.
    const size_t slash = entry.find_last_of("/\\");
    return slash == std::string::npos ? entry : entry.substr(slash + 1);
}

bool IsLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // Entries made on Unix carry the file mode in the upper 16 bits. Attributes of 0xA1FF0000
    // shift down to 0xA1FF, whose type bits 0xA000 mean a symbolic link.
    return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

// A folder beside the target for the unpacked files until all are checked.
class TStagingFolder {
  public:
    explicit TStagingFolder(const std::string& targetFolder) {
        // Adding the slash and taking it off again makes "/p/data" and "/p/data/" both end up as
        // "/p/data.restore-XXXXXX", next to the folder and not inside it.
        std::string pattern = WithTrailingSlash(targetFolder);
        pattern.pop_back();
        pattern += ".restore-XXXXXX";
        // path_ stays empty when the folder cannot be made; RestoreBackupArchive checks for that
        // before it unpacks.
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TStagingFolder() {
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// Writes the entry's bytes to `to`, never more than the `declaredSize` the
// archive gives it: an entry that inflates to another size is damaged or made
// to fill the disk.
void UnpackEntry(zip_t* archive, zip_uint64_t index, uint64_t declaredSize, const std::string& to,
                 const std::string& archivePath) {
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> entry(zip_fopen_index(archive, index, 0),
                                                            zip_fclose);
    if (!entry)
        throw TArchiveError("Cannot read archive", archivePath);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!out)
        throw TArchiveError("Overwriting file failed", to);
    char buffer[1 << 16];
    // With 100 bytes declared the first read asks for 101. Getting 100 leaves 0, so the next read
    // asks for one byte and has to return none; getting 101 is refused before anything of that
    // block is written.
    uint64_t left = declaredSize;
    zip_int64_t n = 0;
    // One byte more than is left shows an entry longer than declared.
    while ((n = zip_fread(entry.get(), buffer, std::min<uint64_t>(sizeof buffer, left + 1))) > 0) {
        if (static_cast<uint64_t>(n) > left)
            throw TArchiveError("Cannot read archive", archivePath);
        out.write(buffer, n);
        left -= static_cast<uint64_t>(n);
    }
    // A failed read here includes a checksum that does not match.
    if (n < 0 || left != 0)
        throw TArchiveError("Cannot read archive", archivePath);
    // Writes are not checked one by one: a failed one leaves the stream in a failed state, and
    // closing flushes the rest, so a full disk shows in the test after it.
    out.close();
    if (!out)
        throw TArchiveError("Overwriting file failed", to);
}

// The index is kept because FileName has lost its folder part and may occur twice; unpacking goes
// by the index alone.
struct TEntry {
    zip_uint64_t index = 0;
    TArchiveEntry entry;
};

// The entries a restore writes: files with a plain file name and a declared size.
std::vector<TEntry> FileEntries(zip_t* archive, const std::string& archivePath) {
    std::vector<TEntry> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* rawName = zip_get_name(archive, index, 0);
        if (!rawName)
            throw TArchiveError("Cannot read archive", archivePath);
        const std::string name = rawName;
        const std::string fileName = EntryFileName(name);
        // Folders, links and names that do not denote a file are left out silently; they do not
        // make the archive invalid.
        if (name.empty() || name.back() == '/' || fileName.empty() || fileName == "." ||
            fileName == ".." || IsLink(archive, index)) {
            continue;
        }
        zip_stat_t stat;
        // An entry without a size is an error and not skipped, since both the check of the total
        // and the limit in UnpackEntry rest on it.
        if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            throw TArchiveError("Cannot read archive", archivePath);
        entries.push_back({index, {fileName, stat.size}});
    }
    return entries;
}

TZipHandle OpenArchive(const std::string& archivePath) {
    int error = 0;
    // ZIP_CHECKCONS has libzip run stricter checks of the archive's structure while opening; what
    // they find comes back as ZIP_ER_INCONS and is reported like a file that is no zip at all.
    TZipHandle archive(zip_open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        throw TArchiveError(error == ZIP_ER_NOZIP || error == ZIP_ER_INCONS ? "Invalid archive type"
                                                                            : "Cannot read archive",
                            archivePath);
    }
    return archive;
}

// Refuses the entries before anything is unpacked when their declared sizes
// are too much for the limit or for the file system `folder` is on.
void CheckDeclaredSizes(const std::vector<TEntry>& entries, const std::string& folder,
                        const std::string& archivePath) {
    uint64_t total = 0;
    for (const TEntry& entry : entries) {
        // Past the limit the sum is refused anyway; stopping there keeps it from wrapping.
        total += std::min(entry.entry.Size, kMaxRestoreBytes + 1);
        // The total was within the limit before this addition, so it is now at most twice the
        // limit plus one.
        if (total > kMaxRestoreBytes)
            break;
    }
    std::error_code spaceError;
    const fs::space_info space = fs::space(folder, spaceError);
    // A file system that cannot say how much is free is not held against the archive.
    const uint64_t freeBytes = spaceError ? UINT64_MAX : space.available;
    if (const std::optional<std::string> refusal = RestoreSizeRefusal(total, freeBytes))
        throw TArchiveError(*refusal, archivePath);
}

// Moves a file, by copying it where a rename cannot (another file system).
bool MoveFile(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (!error)
        return true;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error) {
        // Removes a copy that broke off halfway. `from` has not been deleted, so after false the
        // caller still has its file there.
        std::error_code ignored;
        fs::remove(to, ignored);
        return false;
    }
    // The copy is complete by now, so a source that cannot be removed still counts as moved.
    fs::remove(from, error);
    return true;
}

// The files a restore has put in place, so that a later failure can take
// them back and return what they replaced.
class TPlacedFiles {
  public:
    explicit TPlacedFiles(std::string asideFolder) : asideFolder_(std::move(asideFolder)) {}
    ~TPlacedFiles() {
        if (!committed_)
            TakeBack();
    }
    // A copy would take back the same files a second time in its destructor.
    TPlacedFiles(const TPlacedFiles&) = delete;
    TPlacedFiles& operator=(const TPlacedFiles&) = delete;

    // Puts `staged` at `path`, setting aside the file that was there.
    void Place(const std::string& staged, const std::string& path) {
        std::error_code statError;
        const fs::file_status status = fs::symlink_status(path, statError);
        std::string aside;
        if (fs::exists(status)) {
            // A folder of that name is never replaced by a file.
            if (!fs::is_regular_file(status) && !fs::is_symlink(status))
                throw TArchiveError("Overwriting file failed", path);
            // The count of files placed so far keeps these names apart, and the prefix keeps them
            // apart from the staged files in the same folder, which are plain numbers.
            aside = asideFolder_ + "/replaced-" + std::to_string(placed_.size());
            if (!MoveFile(path, aside))
                throw TArchiveError("Overwriting file failed", path);
        }
        // This file is not in placed_ yet, so TakeBack would not know about it; what it replaced
        // has to be returned here.
        if (!MoveFile(staged, path)) {
            if (!aside.empty())
                MoveFile(aside, path);
            throw TArchiveError("Overwriting file failed", path);
        }
        placed_.push_back({path, aside});
    }
    // The files set aside are not deleted here; they go with the staging folder.
    void Commit() { committed_ = true; }

  private:
    void TakeBack() {
        // Backwards, because one path may have been placed twice. The first Place moved the
        // original to replaced-0, the second moved the first new file to replaced-1; undoing the
        // second and then the first leaves the original at the path.
        for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
            std::error_code ignored;
            fs::remove(it->path, ignored);
            if (!it->aside.empty())
                MoveFile(it->aside, it->path);
        }
    }
    struct TPlaced {
        std::string path;
        std::string aside;  // what the path held before; empty when nothing
    };
    std::string asideFolder_;
    std::vector<TPlaced> placed_;
    bool committed_ = false;
};

// Frame pictures and keystroke records are zlib data and clips are MP3:
// deflating them again takes the longest and saves nothing.
bool AlreadyCompressed(const std::string& file) {
    // Lower case first, so that "Clip.MP3" is recognised too.
    const std::string extension = ToLowerAscii(fs::path(file).extension().string());
    return extension == ".vqz" || extension == ".vqx" || extension == ".mp3" ||
           extension == ".jpg" || extension == ".jpeg";
}

}  // namespace

void WriteBackupArchive(const std::string& archivePath, const std::vector<std::string>& files,
                        const TArchiveProgress& progress) {
    // In the same folder as the archive, so the final rename stays on one file system and an older
    // archive remains until the new one is complete. A leftover from an interrupted run is removed
    // first.
    const std::string temp = archivePath + ".writing";
    std::error_code ignored;
    fs::remove(temp, ignored);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* output = NewZipOutputFile(temp, &error);
    TZipHandle archive(output ? zip_open_from_source(output, ZIP_CREATE, &error) : nullptr);
    zip_error_fini(&error);
    if (!archive) {
        // libzip takes over the source only when opening succeeds; after a failure it is still
        // ours to free.
        if (output)
            zip_source_free(output);
        throw TArchiveError("Cannot write to archive", archivePath);
    }
    for (const std::string& file : files) {
        std::error_code statError;
        if (!fs::is_regular_file(file, statError))
            throw TArchiveError("Cannot read file", file);
        // Only names the file, from offset 0 to its end; the bytes are read in zip_close, so the
        // file must stay in place until then.
        zip_source_t* source = zip_source_file(archive.get(), file.c_str(), 0, -1);
        if (!source)
            throw TArchiveError("Cannot read file", file);
        // With ZIP_FL_OVERWRITE a later file of the same bare name replaces the entry of an
        // earlier one.
        const zip_int64_t index = zip_file_add(archive.get(), EntryFileName(file).c_str(), source,
                                               ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // As with the output, a source that was not added still belongs to this function.
            zip_source_free(source);
            throw TArchiveError("Cannot write to archive", archivePath);
        }
        if (AlreadyCompressed(file)) {
            zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_STORE,
                                     0);
        } else {
            // 9 is the strongest deflate level: slower, but the smallest result.
            zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index),
                                     ZIP_CM_DEFLATE, 9);
        }
    }
    // 0.01 asks for a call about every percent. libzip keeps the pointer to `progress`, which is
    // valid as long as the archive handle lives, since both stay within this call.
    if (progress)
        zip_register_progress_callback_with_state(archive.get(), 0.01, ReportProgress, nullptr,
                                                  const_cast<TArchiveProgress*>(&progress));
    // Reading, compressing and writing take place here, so an unreadable input may show only now.
    // A failed zip_close leaves the handle open: its error can still be asked for, and TZipCloser
    // then discards it.
    if (zip_close(archive.get()) != 0) {
        const int code = zip_error_code_zip(zip_get_error(archive.get()));
        fs::remove(temp, ignored);
        throw TArchiveError(
            code == ZIP_ER_READ || code == ZIP_ER_OPEN ? "Cannot read file" : "Compression error",
            archivePath);
    }
    archive.release();  // zip_close freed it
    fs::rename(temp, archivePath, ignored);
    if (ignored) {
        fs::remove(temp, ignored);
        throw TArchiveError("Cannot write to archive", archivePath);
    }
    if (progress)
        progress(100);
}

// Both bounds are inclusive: a total equal to the limit or to the free space passes. The limit is
// tested first, so its message wins when both are exceeded. The shift by 30 turns bytes into whole
// units of 2^30.
std::optional<std::string> RestoreSizeRefusal(uint64_t declaredBytes, uint64_t freeBytes) {
    if (declaredBytes > kMaxRestoreBytes)
        return "Archive too large to restore (over " + std::to_string(kMaxRestoreBytes >> 30) +
               " GB)";
    if (declaredBytes > freeBytes)
        return std::string("Not enough free disk space to restore the archive");
    return std::nullopt;
}

// Goes through the same FileEntries as a restore, so both see the same files in the same order;
// the sizes are not checked against the limit here.
std::vector<TArchiveEntry> ListBackupArchive(const std::string& archivePath) {
    const TZipHandle archive = OpenArchive(archivePath);
    std::vector<TArchiveEntry> files;
    for (TEntry& entry : FileEntries(archive.get(), archivePath))
        files.push_back(std::move(entry.entry));
    return files;
}

std::vector<TRestoredFile> RestoreBackupArchive(const std::string& archivePath,
                                                const std::string& targetFolder,
                                                const TRestoreRedirect& redirect,
                                                const TArchiveProgress& progress) {
    const TZipHandle archive = OpenArchive(archivePath);
    const std::vector<TEntry> entries = FileEntries(archive.get(), archivePath);
    // Comes before the staging folder is made, so a refused archive leaves nothing on the disk.
    CheckDeclaredSizes(entries, targetFolder, archivePath);
    TStagingFolder staging(targetFolder);
    if (staging.Path().empty())
        throw TArchiveError("Overwriting file failed", targetFolder);

    std::vector<std::string> staged;
    for (const TEntry& entry : entries) {
        // Numbered 0, 1, 2 and so on, so that entries with the same file name do not meet in the
        // staging folder and no name from the archive becomes part of this path.
        const std::string stagedPath = staging.Path() + "/" + std::to_string(staged.size());
        UnpackEntry(archive.get(), entry.index, entry.entry.Size, stagedPath, archivePath);
        staged.push_back(stagedPath);
        // Three entries report 33, 66 and 100. An archive with no entries does not enter the loop,
        // so there is no division by zero.
        if (progress)
            progress(static_cast<int>(staged.size() * 100 / entries.size()));
    }

    std::vector<TRestoredFile> restored;
    const std::string folder = WithTrailingSlash(targetFolder);
    // Declared after `staging` and so destroyed before it: when an exception leaves this function,
    // the replaced files are moved back out of the staging folder before that folder is deleted.
    TPlacedFiles placed(staging.Path());
    // staged[i] belongs to entries[i], as the loop above added one path for each entry in order.
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string& fileName = entries[i].entry.FileName;
        // A redirect returns the full path for a file, or nothing to let it go into the target
        // folder under its own name.
        std::optional<std::string> destination = redirect ? redirect(fileName) : std::nullopt;
        const std::string path = destination ? *destination : folder + fileName;
        placed.Place(staged[i], path);
        restored.push_back({fileName, path});
    }
    // Only after the last file is in place; an exception before this, from `redirect` as well,
    // takes back all that were placed.
    placed.Commit();
    if (progress)
        progress(100);
    return restored;
}

}  // namespace vidlomar
