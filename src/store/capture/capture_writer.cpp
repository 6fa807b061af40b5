// The recording's writer thread.
#include "capture/capture_writer.h"

#include <algorithm>
#include <utility>

#include "errors.h"
#include "framefiles/frame_picture_file.h"
#include "framefiles/thumbnail_file.h"

namespace vidlomar {

// thread_ is declared last, so the lock, the queue and the encoder exist before Run starts using
// them. A limit of 0 or less becomes 1, since TakePicture would otherwise wait forever.
TCaptureWriter::TCaptureWriter(int pictures)
    : pictureLimit_(static_cast<size_t>(std::max(pictures, 1))), thread_([this] { Run(); }) {}

TCaptureWriter::~TCaptureWriter() {
    {
        // Set under the lock so that Run cannot miss it between testing its condition and going to
        // sleep.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // Run returns only once the queue is empty, so the join also waits for the jobs still queued.
    thread_.join();
}

TBitmap TCaptureWriter::TakePicture(int widthPx, int heightPx) {
    std::unique_lock lock(mutex_);
    // Buffers are made on demand up to the limit. With a limit of 3, 2 out and 0 free allow a new
    // one, while 3 out and 0 free wait until one comes back.
    changed_.wait(lock, [this] {
        return !freePictures_.empty() || picturesOut_ + freePictures_.size() < pictureLimit_;
    });
    TBitmap picture;
    if (!freePictures_.empty()) {
        picture = std::move(freePictures_.back());
        freePictures_.pop_back();
    }
    ++picturesOut_;
    lock.unlock();
    // A buffer of another size keeps its memory when it is large enough.
    picture.Width = widthPx;
    picture.Height = heightPx;
    picture.BitsPerPixel = 24;
    picture.Pixels.resize(picture.Stride() * static_cast<size_t>(heightPx));
    return picture;
}

void TCaptureWriter::ReturnPicture(TBitmap picture) {
    {
        const std::lock_guard lock(mutex_);
        // The count and the free list change under one lock, so their sum, which TakePicture
        // tests, stays within the limit.
        --picturesOut_;
        freePictures_.push_back(std::move(picture));
    }
    changed_.notify_all();
}

void TCaptureWriter::QueueFrame(int frameId, const TCapturedFramePaths& paths, TThumbnailSlot slot,
                                TBitmap picture) {
    TJob job;
    job.frameId = frameId;
    job.frame = true;
    job.paths = paths;
    job.slot = slot;
    job.picture = std::move(picture);
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    changed_.notify_all();
}

void TCaptureWriter::QueueKeystrokes(int frameId, std::string recordsPath, std::string countPath,
                                     TKeystrokeStream stream) {
    TJob job;
    job.frameId = frameId;
    job.paths.keystrokes = std::move(recordsPath);
    job.paths.keystrokeCount = std::move(countPath);
    job.keystrokes = std::move(stream);
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    changed_.notify_all();
}

void TCaptureWriter::Wait() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: Run removes a job before writing it, and busy_ covers that
    // time.
    changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void TCaptureWriter::FreePictures() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
    freePictures_.clear();
    freePictures_.shrink_to_fit();
    // The thread is idle and takes no job while the lock is held.
    encoder_.Clear();
}

std::vector<TMadeThumbnail> TCaptureWriter::TakeThumbnails() {
    const std::lock_guard lock(mutex_);
    return std::exchange(thumbnails_, {});
}

std::optional<TWriteFailure> TCaptureWriter::TakeFailure() {
    std::unique_lock lock(mutex_);
    if (!failure_)
        return std::nullopt;
    // Queued before the caller heard of the failure: dropped with it.
    while (!queue_.empty()) {
        // failure_ must still be set here, because DropLocked adds the dropped frame ids to it; it
        // is moved out only after the loop.
        DropLocked(queue_.front());
        queue_.pop_front();
    }
    std::optional<TWriteFailure> failure = std::exchange(failure_, std::nullopt);
    lock.unlock();
    changed_.notify_all();
    return failure;
}

// Requires failure_ to be set. A keystroke job vanishes without a trace, while a frame job reports
// its id and gives its buffer back to the pool.
void TCaptureWriter::DropLocked(TJob& job) {
    if (!job.frame)
        return;
    failure_->frameIds.push_back(job.frameId);
    --picturesOut_;
    freePictures_.push_back(std::move(job.picture));
}

void TCaptureWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        if (queue_.empty())
            return;
        TJob job = std::move(queue_.front());
        queue_.pop_front();
        // Until TakeFailure clears failure_, each job is dropped here, so a later failure cannot
        // replace the first.
        if (failure_) {
            DropLocked(job);
            changed_.notify_all();
            continue;
        }
        // Set before the lock is released, or Wait could see an empty queue and return during the
        // write.
        busy_ = true;
        lock.unlock();
        std::optional<TWriteFailure> failed;
        try {
            Do(job);
        } catch (const TFileError& error) {
            failed = TWriteFailure{job.frameId, error.Path(), std::current_exception(), {}};
        } catch (...) {
            // Carried to the caller's thread and thrown there.
            failed = TWriteFailure{job.frameId, {}, std::current_exception(), {}};
        }
        lock.lock();
        // Do leaves the picture empty once it has returned the buffer, so pixels still here mean
        // that encoding threw and the buffer is still counted as out.
        if (job.frame && !job.picture.Pixels.empty()) {
            --picturesOut_;  // failed before its picture was given back
            freePictures_.push_back(std::move(job.picture));
        }
        if (failed) {
            if (job.frame)
                failed->frameIds.push_back(job.frameId);
            failure_ = std::move(failed);
        }
        // Cleared under the same lock that stored failure_, so a caller woken from Wait finds the
        // failure.
        busy_ = false;
        changed_.notify_all();
    }
}

void TCaptureWriter::Do(TJob& job) {
    if (!job.frame) {
        WriteKeystrokeFiles(job.paths.keystrokes, job.paths.keystrokeCount, job.keystrokes);
        return;
    }
    // Runs without the lock, which ReturnPicture takes itself.
    TCapturedFrameFiles files = encoder_.Encode(job.picture);
    // The buffer can take the next grab while the files are written.
    ReturnPicture(std::move(job.picture));
    // Leaves Pixels surely empty, so that Run does not return the same buffer a second time.
    job.picture = TBitmap();
    WriteCapturedFrameFiles(job.paths, files);
    // Reached only when the files were written, so a failed frame yields no thumbnail.
    const std::lock_guard lock(mutex_);
    thumbnails_.push_back({job.slot, std::move(files.thumbnail)});
}

}  // namespace vidlomar
