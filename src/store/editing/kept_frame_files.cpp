/*
 * Keeps versions of a frame's files for undo and redo, and puts them back or removes them.
 * TFrameFileStore::Keep walks the names from FrameFileNamesOf and links or copies each existing
 * file into the store's folder under a numbered name. The result lists every name, with an empty
 * path for a file that was absent, and PutBack replays that list into a data folder. Store folders
 * carry the process id, which lets a later start find those whose process has gone.
 */
#include "editing/kept_frame_files.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "errors.h"
#include "framefiles/frame_file_names.h"
#include "fs/file_bytes.h"
#include "fs/file_status.h"

namespace vidlomar {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kStorePrefix = "undo-";

std::string WithSlash(std::string folder) {
    // An empty folder stays empty; adding a slash would turn it into the root folder.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// A link where the file system allows, else a copy; `to` must not exist.
void LinkOrCopy(const std::string& from, const std::string& to) {
    // Both attempts fail when the target name is taken, since copy_file does not overwrite by
    // default. Callers therefore supply a fresh name or clear it first.
    std::error_code error;
    fs::create_hard_link(from, to, error);
    if (!error)
        return;
    error.clear();
    fs::copy_file(from, to, error);
    if (error)
        throw TFileError(to, "Cannot keep a copy of " + from + " (" + error.message() + ")");
}

}  // namespace

// Keep and RemoveFrameFiles both walk this list, so a kind of file added here is kept, put back
// and deleted along with the others.
std::vector<std::string> FrameFileNamesOf(int32_t frameId) {
    std::vector<std::string> names;
    for (const std::string_view ext :
         {kFramePictureExt, kKeystrokeExt, kKeystrokeCountExt, kThumbnailExt, kCacheExt}) {
        names.push_back(FrameFileName("", frameId, ext));
    }
    // The audio clip, the recording it was made from, and the spellings older
    // projects have.
    const std::string audio = "Frame" + std::to_string(frameId);
    for (const char* ext : {".mp3", ".wav", ".MP3", ".WAV"})
        names.push_back(audio + ext);
    return names;
}

void RemoveFrameFiles(const std::string& dataFolder, int32_t frameId) {
    for (const std::string& name : FrameFileNamesOf(frameId)) {
        const std::string path = dataFolder + name;
        std::error_code error;
        // Removing a missing file sets no error, so only a real failure throws; files earlier in
        // the list are gone by then.
        fs::remove(path, error);
        if (error)
            throw TFileError(path, "Cannot delete file (" + error.message() + ")");
    }
}

// --- TKeptFrameFiles ------------------------------------------------------------

TKeptFrameFiles::~TKeptFrameFiles() {
    // Only the store's own copies are deleted. Where a copy is a hard link, the frame's file keeps
    // its contents under its other name.
    for (const auto& [name, kept] : files_) {
        if (kept.empty())
            continue;
        std::error_code ignored;  // the store's folder goes with it anyway
        fs::remove(kept, ignored);
    }
}

size_t TKeptFrameFiles::FileCount() const {
    size_t count = 0;
    for (const auto& [name, kept] : files_)
        count += kept.empty() ? 0 : 1;
    return count;
}

// Works from links or copies of the kept files and never moves them, so the same version can be
// put back more than once.
void TKeptFrameFiles::PutBack(const std::string& dataFolder) const {
    for (const auto& [name, kept] : files_) {
        const std::string target = dataFolder + name;
        std::error_code error;
        if (kept.empty()) {
            fs::remove(target, error);
            if (error)
                throw TFileError(target, "Cannot delete file (" + error.message() + ")");
            continue;
        }
        const std::string staged = TemporaryPathOf(target, ".tmp" + std::to_string(::getpid()));
        // Clears a leftover of the same name, because LinkOrCopy needs its target free.
        fs::remove(staged, error);
        LinkOrCopy(kept, staged);
        fs::rename(staged, target, error);
        if (error) {
            std::error_code ignored;
            fs::remove(staged, ignored);
            throw TFileError(target, "Cannot put the file back (" + error.message() + ")");
        }
    }
}

// --- TFrameFileStore ------------------------------------------------------------

TFrameFileStore::TFrameFileStore(std::string folder) : folder_(WithSlash(std::move(folder))) {}

TFrameFileStore::~TFrameFileStore() {
    // Without this a store that kept nothing would delete a folder it had not made.
    if (!made_)
        return;
    std::error_code ignored;  // nothing to tell at exit; a later start removes it
    fs::remove_all(folder_, ignored);
}

std::shared_ptr<const TKeptFrameFiles> TFrameFileStore::Keep(const std::string& dataFolder,
                                                             int32_t frameId) {
    // The constructor is private and open to this class as a friend; make_shared could not call
    // it. If a later step throws, the destructor removes the copies listed so far.
    std::shared_ptr<TKeptFrameFiles> kept(new TKeptFrameFiles(frameId));
    for (std::string& name : FrameFileNamesOf(frameId)) {
        const std::string path = dataFolder + name;
        std::string copy;
        if (IsRegularFile(path)) {
            // The folder is made for the first file that exists, so keeping a frame without files
            // leaves nothing on disk.
            if (!made_) {
                std::error_code error;
                fs::create_directories(folder_, error);
                if (error)
                    throw TFileError(folder_, "Cannot create folder (" + error.message() + ")");
                made_ = true;
            }
            // The running number keeps versions of one file apart: if Frame7.mp3 is the only file,
            // two calls give 1-Frame7.mp3 and 2-Frame7.mp3.
            copy = folder_ + std::to_string(++kept_) + "-" + name;
            LinkOrCopy(path, copy);
        }
        kept->files_.emplace_back(std::move(name), std::move(copy));
    }
    return kept;
}

std::string TFrameFileStore::FolderIn(const std::string& homeFolder) {
    // The counter separates several stores of one process: process 4211 gets undo-4211-1/ and then
    // undo-4211-2/. RemoveStaleFolders parses this form, so the two must change together.
    static uint64_t made = 0;
    return WithSlash(homeFolder) + std::string(kStorePrefix) + std::to_string(::getpid()) + "-" +
           std::to_string(++made) + "/";
}

void TFrameFileStore::RemoveStaleFolders(const std::string& homeFolder) {
    std::error_code error;
    for (fs::directory_iterator it(homeFolder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(kStorePrefix))
            continue;
        const std::string_view rest = std::string_view(name).substr(kStorePrefix.size());
        long pid = 0;
        // For undo-4211-1 the number read is 4211 and parsing stops at the dash. Names with no
        // number, or with nothing after it, are not in FolderIn's form and are left alone, as are
        // this process's own folders.
        const auto [next, failed] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        if (failed != std::errc() || next == rest.data() + rest.size() || *next != '-' ||
            pid <= 0 || pid == ::getpid()) {
            continue;
        }
        // Signal 0 sends nothing and only tests whether the process exists. Any error but ESRCH,
        // such as EPERM for another user's process, leaves the folder in place.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;  // a folder that will not go is tried again next start
            fs::remove_all(it->path(), ignored);
        }
    }
}

}  // namespace vidlomar
