/*
 * Writes a zip with libzip from in-memory bytes and files on disk, with progress and cancelling. A
 * first pass sizes the files, a second adds the entries, and the archive's data is read and
 * written inside zip_close, which pulls files through ReadFileSource. TZipRun is shared by the
 * file sources and OnCancel: a refused progress call sets cancelled there, and that is how a
 * cancel is told from an error.
 */
#include "core/zip_package.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <span>

#include "errors.h"
#include "fs/file_bytes.h"

namespace vidlomar {
namespace {

// One run of WriteZipPackage: the files' bytes read so far of all of them.
struct TZipRun {
    const TZipProgress* progress;
    uint64_t total = 0;
    uint64_t done = 0;
    bool cancelled = false;
};

// A file read piece by piece while the archive is written, telling the run's
// progress after each piece, so a Cancel stops inside a large file too.
struct TFileSource {
    std::string path;
    // Taken in WriteZipPackage's first pass; reading stops at it even if the file has grown since.
    uint64_t size = 0;
    TZipRun* run = nullptr;
    std::unique_ptr<TReadableFile> file;
    uint64_t offset = 0;
    zip_error_t error{};
};

// Answers libzip's commands for one file. A failure returns -1 with its reason in error, which
// libzip then asks for by ZIP_SOURCE_ERROR.
zip_int64_t ReadFileSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* source = static_cast<TFileSource*>(state);
    switch (command) {
        case ZIP_SOURCE_OPEN:
            // No exception may pass through libzip's C code, so it becomes a libzip error.
            try {
                source->file = std::make_unique<TReadableFile>(source->path);
            } catch (const TFileError&) {
                zip_error_set(&source->error, ZIP_ER_OPEN, errno);
                return -1;
            }
            source->offset = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            // With 10000 bytes and a length of 8192 the counts are 8192, 1808 and then 0, which
            // means end of file.
            const uint64_t count = std::min<uint64_t>(length, source->size - source->offset);
            if (count == 0)
                return 0;
            if (!ReadFullyAt(source->file->Fd(), source->offset,
                             std::span(static_cast<uint8_t*>(data), count))) {
                zip_error_set(&source->error, ZIP_ER_READ, errno);
                return -1;
            }
            source->offset += count;
            TZipRun& run = *source->run;
            run.done += count;
            // An empty progress is allowed; once cancelled it isn't asked again. The cap holds the
            // share at 1.0 should more bytes be read than were counted.
            if (*run.progress && !run.cancelled &&
                !(*run.progress)(run.total ? std::min(1.0, double(run.done) / run.total) : 1.0))
                run.cancelled = true;
            if (run.cancelled) {
                zip_error_set(&source->error, ZIP_ER_CANCELLED, 0);
                return -1;
            }
            return static_cast<zip_int64_t>(count);
        }
        case ZIP_SOURCE_CLOSE:
            source->file.reset();
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->size = source->size;
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&source->error, data, length);
        // The last command: libzip owns the source once it is made, so its state is deleted here.
        case ZIP_SOURCE_FREE:
            zip_error_fini(&source->error);
            delete source;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

int OnCancel(zip_t*, void* state) {
    return static_cast<TZipRun*>(state)->cancelled ? 1 : 0;
}

}  // namespace

bool WriteZipPackage(const std::string& zipPath, const std::vector<TZipEntry>& entries,
                     const TZipProgress& progress) {
    // Each file is opened here once, so a missing one is told by its name
    // before anything is written.
    TZipRun run{&progress};
    std::vector<uint64_t> sizes;
    for (const TZipEntry& entry : entries) {
        // In-memory parts count as 0, so progress measures files alone.
        sizes.push_back(entry.sourcePath.empty() ? 0 : TReadableFile(entry.sourcePath).Size());
        run.total += sizes.back();
    }
    int error = 0;
    zip_t* archive = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, error);
        const std::string text = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        throw TFileError(zipPath, "Cannot create archive (" + text + ")");
    }
    // The message is read before zip_discard frees the archive it comes from. This always ends in
    // a throw.
    const auto fail = [&](const std::string& path, const std::string& what) {
        const std::string text = what + " (" + zip_strerror(archive) + ")";
        zip_discard(archive);
        throw TFileError(path, text);
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        const TZipEntry& entry = entries[i];
        zip_source_t* source = nullptr;
        if (entry.sourcePath.empty()) {
            // The last 0 leaves the bytes with the caller, so entries must stay unchanged until
            // zip_close is done.
            source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        } else {
            auto* file = new TFileSource{.path = entry.sourcePath, .size = sizes[i], .run = &run};
            zip_error_init(&file->error);
            source = zip_source_function(archive, ReadFileSource, file);
            // No source took over the state, so ZIP_SOURCE_FREE won't come and it is released
            // here.
            if (!source) {
                zip_error_fini(&file->error);
                delete file;
            }
        }
        if (!source)
            fail(entry.sourcePath.empty() ? zipPath : entry.sourcePath, "Cannot read file");
        const zip_int64_t index =
            zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // A successful zip_file_add hands the source to the archive; after a failed one it is
            // still ours to free.
            zip_source_free(source);
            fail(zipPath, "Cannot add " + entry.name);
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 entry.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    zip_register_cancel_callback_with_state(archive, OnCancel, nullptr, &run);
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so it has to be discarded on both paths.
        if (run.cancelled) {
            zip_discard(archive);
            return false;
        }
        fail(zipPath, "Cannot write archive");
    }
    return true;
}

}  // namespace vidlomar
