/*
 * Lets libzip write a new archive through callbacks into a single file. NewZipOutputFile gives
 * libzip a heap-allocated state, which Callback gets back with each command. Writing runs from
 * BEGIN_WRITE, which creates the file, through writes and seeks to either COMMIT_WRITE or
 * ROLLBACK_WRITE. FREE deletes the state and drops a file that is still open, so an abandoned
 * write leaves nothing behind.
 */
#include "archive/zip_output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <string_view>

#include "fs/file_bytes.h"

namespace vidlomar {
namespace {

// An `fd` of 0 or more means that a write is under way in a file this source created; -1 means
// that it has not begun or is over.
struct TOutputFile {
    std::string path;
    int fd = -1;
    bool committed = false;
    zip_error_t error{};

    zip_int64_t Fail(int zipError, int systemError) {
        zip_error_set(&error, zipError, systemError);
        return -1;
    }

    // Does nothing unless a write is under way, so the FREE that follows a commit leaves the
    // finished archive in place.
    void Discard() {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
            ::unlink(path.c_str());
        }
    }
};

zip_int64_t Seek(TOutputFile& out, void* data, zip_uint64_t length) {
    const auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &out.error);
    if (args == nullptr)
        return -1;
    if (::lseek(out.fd, static_cast<off_t>(args->offset), args->whence) < 0)
        return out.Fail(ZIP_ER_SEEK, errno);
    return 0;
}

zip_int64_t Commit(TOutputFile& out) {
    // Durable before the caller renames it over an older archive.
    const bool synced = ::fsync(out.fd) == 0;
    // Saved at once because close() may overwrite errno.
    const int syncError = errno;
    const bool closed = ::close(out.fd) == 0;
    const int closeError = errno;
    // Cleared before the results are looked at, so a later Discard cannot close the same
    // descriptor number a second time.
    out.fd = -1;
    if (!synced || !closed) {
        ::unlink(out.path.c_str());
        return out.Fail(ZIP_ER_WRITE, synced ? closeError : syncError);
    }
    out.committed = true;
    return 0;
}

zip_int64_t Stat(TOutputFile& out, void* data, zip_uint64_t length) {
    // Before it is written the archive does not exist: that is how libzip
    // learns to start a new one.
    if (!out.committed)
        return out.Fail(ZIP_ER_READ, ENOENT);
    auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &out.error);
    if (stat == nullptr)
        return -1;
    // This marks no field as valid: the answer says that the archive exists, but not its size or
    // time.
    zip_stat_init(stat);
    return sizeof(zip_stat_t);
}

zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    TOutputFile& out = *static_cast<TOutputFile*>(state);
    switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        case ZIP_SOURCE_STAT:
            return Stat(out, data, length);
        case ZIP_SOURCE_BEGIN_WRITE:
            // O_EXCL makes the open fail when the path exists, so a later Discard cannot delete a
            // file that was there before.
            out.fd = ::open(out.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            return out.fd < 0 ? out.Fail(ZIP_ER_TMPOPEN, errno) : 0;
        case ZIP_SOURCE_WRITE:
            if (!WriteAll(out.fd, std::string_view(static_cast<const char*>(data), length)))
                return out.Fail(ZIP_ER_WRITE, errno);
            return static_cast<zip_int64_t>(length);
        case ZIP_SOURCE_SEEK_WRITE:
            return Seek(out, data, length);
        case ZIP_SOURCE_TELL_WRITE: {
            const off_t at = ::lseek(out.fd, 0, SEEK_CUR);
            return at < 0 ? out.Fail(ZIP_ER_TELL, errno) : static_cast<zip_int64_t>(at);
        }
        case ZIP_SOURCE_COMMIT_WRITE:
            return Commit(out);
        case ZIP_SOURCE_ROLLBACK_WRITE:
            out.Discard();
            return 0;
        case ZIP_SOURCE_REMOVE:
            // Also after a commit: libzip removes an archive left empty.
            out.Discard();
            out.committed = false;
            ::unlink(out.path.c_str());
            return 0;
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&out.error, data, length);
        case ZIP_SOURCE_FREE:
            out.Discard();
            zip_error_fini(&out.error);
            delete &out;
            return 0;
        case ZIP_SOURCE_CLOSE:
            return 0;
        default:
            // Nothing is ever read back: the archive is new.
            return out.Fail(ZIP_ER_OPNOTSUPP, 0);
    }
}

}  // namespace

zip_source_t* NewZipOutputFile(const std::string& path, zip_error_t* error) {
    auto* out = new (std::nothrow) TOutputFile{path};
    if (out == nullptr) {
        zip_error_set(error, ZIP_ER_MEMORY, 0);
        return nullptr;
    }
    zip_error_init(&out->error);
    zip_source_t* source = zip_source_function_create(Callback, out, error);
    // Without a source no FREE command will come, so the state has to be released here.
    if (source == nullptr) {
        zip_error_fini(&out->error);
        delete out;
    }
    return source;
}

}  // namespace vidlomar
