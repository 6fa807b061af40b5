#pragma once
// The slow half of a recording's frames, on a thread of its own: each full
// frame's thumbnail, ".vqz" compression and files, and the keystroke files,
// one job after the other in the order they were given. Each frame is
// encoded from the rows that changed since the frame before it.
//
// The frame pictures come from a pool of a few buffers: a full frame is
// grabbed into one, handed over with its job and given back once compressed.
// When every buffer waits in the queue, TakePicture waits for one, so memory
// stays flat however long the recording runs.
//
// When a job fails, the jobs queued behind it are dropped unwritten, and so
// is every job given until the caller has taken the failure: what was
// captured before the failure is on disk, what was captured after it is not.
//
// All members but the thread's own are called from the caller's thread.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framefiles/captured_frame.h"
#include "framefiles/keystroke_records.h"
#include "framefiles/thumbnail_images.h"
#include "image/bitmap.h"

namespace vidlomar {

// A thumbnail made on the writer's thread, for the caller to place.
struct TMadeThumbnail {
    TThumbnailSlot slot;
    TBitmap thumbnail;
};

// The first job that failed, and the frames that were then not written.
struct TWriteFailure {
    int frameId = 0;            // the frame whose file failed
    std::string path;           // the file that failed, when it was one
    std::exception_ptr error;   // as thrown
    std::vector<int> frameIds;  // frames without their files, the failed one included
};

class TCaptureWriter {
  public:
    // At most `pictures` frame pictures at a time (at least 1).
    explicit TCaptureWriter(int pictures);
    // Writes what is queued, then ends the thread.
    ~TCaptureWriter();
    TCaptureWriter(const TCaptureWriter&) = delete;
    TCaptureWriter& operator=(const TCaptureWriter&) = delete;

    // A 24-bit buffer of that size to grab a full frame into; waits while
    // every buffer of the pool is queued.
    TBitmap TakePicture(int widthPx, int heightPx);
    // Gives a buffer back unused (the grab failed).
    void ReturnPicture(TBitmap picture);
    // Queues frame `frameId`'s files made from `picture` (from TakePicture).
    void QueueFrame(int frameId, const TCapturedFramePaths& paths, TThumbnailSlot slot,
                    TBitmap picture);
    // Queues frame `frameId`'s keystroke files.
    void QueueKeystrokes(int frameId, std::string recordsPath, std::string countPath,
                         TKeystrokeStream stream);
    // Until every job queued is written or dropped.
    void Wait();
    // Waits for the jobs queued, then frees the pool's buffers that are not
    // in use and what the encoder kept of the last frame (the end of a
    // recording: the next frame is encoded whole).
    void FreePictures();

    // The thumbnails made since the last call, in order.
    std::vector<TMadeThumbnail> TakeThumbnails();
    // The failure, once; the jobs still queued are dropped with it, and
    // the jobs given afterwards are written again.
    std::optional<TWriteFailure> TakeFailure();

  private:
    struct TJob {
        int frameId = 0;
        bool frame = false;  // a full frame; else keystroke files
        TCapturedFramePaths paths;
        TThumbnailSlot slot;
        TBitmap picture;
        TKeystrokeStream keystrokes;
    };

    void Run();
    void Do(TJob& job);
    // With the lock held.
    void DropLocked(TJob& job);

    const size_t pictureLimit_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<TJob> queue_;
    bool busy_ = false;  // a job is being written
    bool stopping_ = false;
    std::vector<TBitmap> freePictures_;
    size_t picturesOut_ = 0;  // buffers taken and not yet given back
    std::vector<TMadeThumbnail> thumbnails_;
    std::optional<TWriteFailure> failure_;
    // The thread's own: successive frames are encoded from their changed rows.
    TCapturedFrameEncoder encoder_;
    std::thread thread_;
};

}  // namespace vidlomar
