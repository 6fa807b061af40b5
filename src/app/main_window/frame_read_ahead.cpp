/*
 * Keeps decoded pictures for paths named in advance, pairing each file's stamp with a shared
 * future that a pool thread fills. ReadAhead prunes the entries and queues new readings; Picture
 * compares the kept stamp with the file as it is now and takes the future's result or reads the
 * file itself. The map needs no lock, because a task holds a path and its own result and does not
 * touch the entries.
 */
#include "main_window/frame_read_ahead.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>

#include "canvas/bitmap_image.h"
#include "framefiles/frame_picture_file.h"

namespace vidlomar {

TFrameReadAhead::TFrameReadAhead() {
    // The neighbours on either side; more would only compete with the
    // frame being shown for the disk.
    pool_.setMaxThreadCount(2);
}

TFrameReadAhead::~TFrameReadAhead() {
    pool_.waitForDone();
}

std::optional<TFileStamp> TFileStamp::Of(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    // Seconds and nanoseconds become one count: 5 s and 20 ns give 5000000020.
    const auto ns = [](const timespec& at) {
        return static_cast<int64_t>(at.tv_sec) * 1000000000 + at.tv_nsec;
    };
    return TFileStamp{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
                      static_cast<int64_t>(status.st_size), ns(status.st_mtim), ns(status.st_ctim)};
}

std::string TFileStamp::Text() const {
    return std::to_string(device) + ":" + std::to_string(inode) + ":" + std::to_string(size) + ":" +
           std::to_string(modifiedNs) + ":" + std::to_string(changedNs);
}

QImage TFrameReadAhead::ReadPicture(const std::string& path) {
    return ImageOfBitmap(ReadFramePictureFile(path));
}

QImage TFrameReadAhead::Picture(const std::string& path) {
    const auto found = entries_.find(path);
    if (found != entries_.end()) {
        const std::optional<TFileStamp> now = TFileStamp::Of(path);
        if (now && *now == found->second.stamp) {
            try {
                // Waits if the reading is still queued or running, and rethrows what it threw. The
                // entry stays, so asking again is answered from it too.
                QImage image = found->second.image.get();
                ++readyTaken_;
                return image;
            } catch (const std::exception&) {
                // Read again below, where the failure reaches the caller.
            }
        }
        entries_.erase(found);
    }
    return ReadPicture(path);
}

void TFrameReadAhead::ReadAhead(const std::vector<std::string>& paths, const std::string& keep) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        const bool wanted =
            it->first == keep || std::find(paths.begin(), paths.end(), it->first) != paths.end();
        // Erasing an entry does not stop its reading: the task keeps itself alive and its result
        // is dropped.
        it = wanted ? std::next(it) : entries_.erase(it);
    }
    for (const std::string& path : paths) {
        const std::optional<TFileStamp> stamp = TFileStamp::Of(path);
        const auto found = entries_.find(path);
        if (!stamp || (found != entries_.end() && found->second.stamp == *stamp))
            continue;
        // The stamp is taken before the reading: a file rewritten meanwhile
        // has another one when the picture is asked for, and is read anew.
        auto task =
            std::make_shared<std::packaged_task<QImage()>>([path] { return ReadPicture(path); });
        entries_[path] = TEntry{*stamp, task->get_future().share()};
        // The pool's callable must be copyable and a packaged_task is not, hence the shared
        // pointer.
        pool_.start([task] { (*task)(); });
    }
}

}  // namespace vidlomar
