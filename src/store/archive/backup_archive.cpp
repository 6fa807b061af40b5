#include "archive/backup_archive.h"

#include <sys/stat.h>
#include <zip.h>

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

struct TZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using TZipHandle = std::unique_ptr<zip_t, TZipCloser>;

void ReportProgress(zip_t*, double fraction, void* state) {
    const auto* progress = static_cast<const TArchiveProgress*>(state);
    if (progress && *progress) (*progress)(static_cast<int>(fraction * 100.0 + 0.5));
}

// The file name of an entry written with either separator.
std::string EntryFileName(const std::string& entry) {
    const size_t slash = entry.find_last_of("/\\");
    return slash == std::string::npos ? entry : entry.substr(slash + 1);
}

bool IsLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
    return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

// A folder beside the target for the unpacked files until all are checked.
class TStagingFolder {
  public:
    explicit TStagingFolder(const std::string& targetFolder) {
        std::string pattern = WithTrailingSlash(targetFolder);
        pattern.pop_back();
        pattern += ".restore-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TStagingFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

void UnpackEntry(zip_t* archive, zip_uint64_t index, const std::string& to, const std::string& archivePath) {
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> entry(zip_fopen_index(archive, index, 0), zip_fclose);
    if (!entry) throw TArchiveError("Cannot read archive", archivePath);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!out) throw TArchiveError("Overwriting file failed", to);
    char buffer[1 << 16];
    zip_int64_t n = 0;
    while ((n = zip_fread(entry.get(), buffer, sizeof buffer)) > 0) out.write(buffer, n);
    // A failed read here includes a checksum that does not match.
    if (n < 0) throw TArchiveError("Cannot read archive", archivePath);
    out.close();
    if (!out) throw TArchiveError("Overwriting file failed", to);
}

// Frame pictures and keystroke records are zlib data and clips are MP3:
// deflating them again takes the longest and saves nothing.
bool AlreadyCompressed(const std::string& file) {
    const std::string extension = ToLowerAscii(fs::path(file).extension().string());
    return extension == ".vqz" || extension == ".vqx" || extension == ".mp3" ||
           extension == ".jpg" || extension == ".jpeg";
}

}  // namespace

void WriteBackupArchive(const std::string& archivePath, const std::vector<std::string>& files,
                        const TArchiveProgress& progress) {
    const std::string temp = archivePath + ".writing";
    std::error_code ignored;
    fs::remove(temp, ignored);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* output = NewZipOutputFile(temp, &error);
    TZipHandle archive(output ? zip_open_from_source(output, ZIP_CREATE, &error) : nullptr);
    zip_error_fini(&error);
    if (!archive) {
        if (output) zip_source_free(output);
        throw TArchiveError("Cannot write to archive", archivePath);
    }
    for (const std::string& file : files) {
        std::error_code statError;
        if (!fs::is_regular_file(file, statError)) throw TArchiveError("Cannot read file", file);
        zip_source_t* source = zip_source_file(archive.get(), file.c_str(), 0, -1);
        if (!source) throw TArchiveError("Cannot read file", file);
        const zip_int64_t index =
            zip_file_add(archive.get(), EntryFileName(file).c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            throw TArchiveError("Cannot write to archive", archivePath);
        }
        if (AlreadyCompressed(file)) {
            zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        } else {
            zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
        }
    }
    if (progress) zip_register_progress_callback_with_state(archive.get(), 0.01, ReportProgress, nullptr,
                                                             const_cast<TArchiveProgress*>(&progress));
    if (zip_close(archive.get()) != 0) {
        const int code = zip_error_code_zip(zip_get_error(archive.get()));
        fs::remove(temp, ignored);
        throw TArchiveError(code == ZIP_ER_READ || code == ZIP_ER_OPEN ? "Cannot read file" : "Compression error",
                            archivePath);
    }
    archive.release();  // zip_close freed it
    fs::rename(temp, archivePath, ignored);
    if (ignored) {
        fs::remove(temp, ignored);
        throw TArchiveError("Cannot write to archive", archivePath);
    }
    if (progress) progress(100);
}

std::vector<TRestoredFile> RestoreBackupArchive(const std::string& archivePath, const std::string& targetFolder,
                                                const TRestoreRedirect& redirect, const TArchiveProgress& progress) {
    int error = 0;
    TZipHandle archive(zip_open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        throw TArchiveError(error == ZIP_ER_NOZIP || error == ZIP_ER_INCONS ? "Invalid archive type"
                                                                               : "Cannot read archive",
                            archivePath);
    }
    TStagingFolder staging(targetFolder);
    if (staging.path().empty()) throw TArchiveError("Overwriting file failed", targetFolder);

    struct TStaged {
        std::string fileName;
        std::string stagedPath;
    };
    std::vector<TStaged> staged;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* rawName = zip_get_name(archive.get(), index, 0);
        if (!rawName) throw TArchiveError("Cannot read archive", archivePath);
        const std::string name = rawName;
        const std::string fileName = EntryFileName(name);
        if (name.back() == '/' || fileName.empty() || fileName == "." || fileName == ".." ||
            IsLink(archive.get(), index)) {
            continue;
        }
        const std::string stagedPath = staging.path() + "/" + std::to_string(staged.size());
        UnpackEntry(archive.get(), index, stagedPath, archivePath);
        staged.push_back({fileName, stagedPath});
        if (progress) progress(static_cast<int>((i + 1) * 100 / count));
    }

    std::vector<TRestoredFile> restored;
    const std::string folder = WithTrailingSlash(targetFolder);
    for (const TStaged& file : staged) {
        std::optional<std::string> destination = redirect ? redirect(file.fileName) : std::nullopt;
        const std::string path = destination ? *destination : folder + file.fileName;
        std::error_code moveError;
        fs::rename(file.stagedPath, path, moveError);
        if (moveError) {
            // Another file system: copy, then the staging folder goes.
            fs::copy_file(file.stagedPath, path, fs::copy_options::overwrite_existing, moveError);
            if (moveError) throw TArchiveError("Overwriting file failed", path);
        }
        restored.push_back({file.fileName, path});
    }
    if (progress) progress(100);
    return restored;
}

}  // namespace vidlomar
