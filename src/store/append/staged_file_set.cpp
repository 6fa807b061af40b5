/*
 * Replaces a group of files by renames, with a way back. Stage writes the new bytes to a temporary
 * file and records it in entries_, where byTarget_ finds it again by target; Place moves each old
 * file to an aside name and the staged one to the target. After that, Finish deletes the old files
 * or Revert renames them back. placed_ and finished_ decide which of these calls still act.
 */
#include "append/staged_file_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "errors.h"
#include "fs/file_bytes.h"

namespace vidlomar {
namespace {

std::string ErrorText(const char* what, int error) {
    return std::string(what) + " (" + std::strerror(error) + ")";
}

// A new, empty file beside `target` whose name starts as the target's.
std::string MakeBeside(const std::string& target, std::string_view suffix, int* fd) {
    // mkstemp writes the name it chose over the X's in `pattern`, so what is returned is the path
    // of the file just created.
    std::string pattern = TemporaryPathOf(target, suffix);
    *fd = ::mkstemp(pattern.data());
    if (*fd < 0)
        throw TFileError(target, ErrorText("Cannot create file", errno));
    return pattern;
}

// lstat does not follow links, so a symbolic link counts as there even when its own target is
// gone.
bool Exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

void FlushFileSystemOf(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::syncfs(fd);
    ::close(fd);
}

}  // namespace

TStagedFileSet::~TStagedFileSet() {
    // The order matters: reverting renames placed files back to their staged names and clears
    // `placed`, and RemoveStaged deletes only entries that are not placed.
    if (placed_ && !finished_)
        RevertPlaced();
    if (!finished_)
        RemoveStaged();
}

void TStagedFileSet::Stage(const std::string& target, std::string_view bytes) {
    if (placed_)
        throw TFileError(target, "The files were already put in place");
    int fd = -1;
    // mkstemp gives access to the owner alone, hence the change to 0644 that follows.
    const std::string staged = MakeBeside(target, ".tmp.XXXXXX", &fd);
    ::fchmod(fd, 0644);
    int error = WriteAll(fd, bytes) ? 0 : errno;
    // An error of the write is kept over one of the close, as it came first.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        std::remove(staged.c_str());
        throw TFileError(target, ErrorText("Cannot write file", error));
    }
    // Reached only when the new bytes are fully written, so a failed write leaves what was staged
    // earlier for this target in force. A removal staged before turns into a replacement here.
    if (TEntry* entry = EntryOf(target)) {
        if (!entry->staged.empty())
            std::remove(entry->staged.c_str());
        entry->staged = staged;
        return;
    }
    byTarget_.emplace(target, entries_.size());
    entries_.push_back({target, staged, {}, false});
}

void TStagedFileSet::StageRemoval(const std::string& target) {
    if (TEntry* entry = EntryOf(target)) {
        if (!entry->staged.empty())
            std::remove(entry->staged.c_str());
        // An empty staged name marks a removal: Place then moves the old file aside and puts
        // nothing in its stead.
        entry->staged.clear();
        return;
    }
    byTarget_.emplace(target, entries_.size());
    entries_.push_back({target, {}, {}, false});
}

void TStagedFileSet::Discard() {
    if (placed_)
        return;
    RemoveStaged();
    entries_.clear();
    byTarget_.clear();
}

// The pointer goes into entries_, so it holds only until an entry is added or the list is cleared.
TStagedFileSet::TEntry* TStagedFileSet::EntryOf(const std::string& target) {
    const auto found = byTarget_.find(target);
    return found == byTarget_.end() ? nullptr : &entries_[found->second];
}

void TStagedFileSet::Place() {
    if (placed_)
        return;
    if (!entries_.empty())
        FlushFileSystemOf(entries_.front().staged.empty() ? entries_.front().target
                                                          : entries_.front().staged);
    // Set before the first rename, so that if an exception other than TFileError leaves the loop,
    // the destructor still reverts.
    placed_ = true;
    for (TEntry& entry : entries_) {
        try {
            if (Exists(entry.target)) {
                // A name of its own, so that nothing else is written over.
                int fd = -1;
                entry.aside = MakeBeside(entry.target, ".old.XXXXXX", &fd);
                ::close(fd);
                if (std::rename(entry.target.c_str(), entry.aside.c_str()) != 0) {
                    const int error = errno;
                    // The aside name holds just the empty file that reserved it; the target has
                    // not moved.
                    std::remove(entry.aside.c_str());
                    entry.aside.clear();
                    throw TFileError(entry.target, ErrorText("Cannot replace file", error));
                }
            }
            // Set as soon as the old file is aside. For a removal this is the whole change, and
            // RevertPlaced goes by this flag to give the file back.
            entry.placed = true;
            if (!entry.staged.empty() &&
                std::rename(entry.staged.c_str(), entry.target.c_str()) != 0) {
                const int error = errno;
                // Not in place: only the old file goes back.
                if (!entry.aside.empty())
                    std::rename(entry.aside.c_str(), entry.target.c_str());
                entry.aside.clear();
                entry.placed = false;
                throw TFileError(entry.target, ErrorText("Cannot replace file", error));
            }
        } catch (const TFileError&) {
            // Entries placed before this one return to their staged names and stay in the list,
            // for the destructor or Discard to remove.
            RevertPlaced();
            placed_ = false;
            throw;
        }
    }
}

void TStagedFileSet::Revert() {
    if (!placed_ || finished_)
        return;
    RevertPlaced();
    placed_ = false;
    RemoveStaged();
    entries_.clear();
    byTarget_.clear();
}

void TStagedFileSet::Finish() {
    if (!placed_ || finished_)
        return;
    // From here on the destructor neither reverts nor removes anything.
    finished_ = true;
    for (TEntry& entry : entries_) {
        if (!entry.aside.empty())
            std::remove(entry.aside.c_str());
        entry.aside.clear();
    }
}

void TStagedFileSet::RevertPlaced() {
    // Backwards: the last placed is the first taken back.
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        if (!entry->placed)
            continue;
        // What was put there goes back to its staged name, to be removed with the rest.
        if (!entry->staged.empty())
            std::rename(entry->target.c_str(), entry->staged.c_str());
        if (!entry->aside.empty() && std::rename(entry->aside.c_str(), entry->target.c_str()) == 0)
            entry->aside.clear();
        entry->placed = false;
    }
}

// Entries in place are passed over, since their staged file now is the target.
void TStagedFileSet::RemoveStaged() {
    for (TEntry& entry : entries_) {
        if (!entry.placed && !entry.staged.empty())
            std::remove(entry.staged.c_str());
        if (!entry.placed)
            entry.staged.clear();
    }
}

}  // namespace vidlomar
