#pragma once
// Frame pictures read ahead for the canvas: while a frame shows, the
// pictures of its neighbours are read and decoded on a worker thread, so that
// a step to one finds it ready. A picture read ahead is used only while its
// file is as it was (TFileStamp): a picture rewritten since is read anew. GUI thread only; the
// reading runs on the object's own thread pool, which its destructor waits for.

#include <QImage>
#include <QThreadPool>
#include <cstdint>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vidlomar {

// What tells a file's versions apart: its inode, size, and modification and
// change times. A file written anew by renaming another over it, or linked
// back, has another inode; one rewritten in place other times.
struct TFileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    bool operator==(const TFileStamp&) const = default;
    // Nothing when the file cannot be looked at.
    static std::optional<TFileStamp> Of(const std::string& path);
    std::string Text() const;
};

class TFrameReadAhead {
  public:
    TFrameReadAhead();
    ~TFrameReadAhead();
    TFrameReadAhead(const TFrameReadAhead&) = delete;
    TFrameReadAhead& operator=(const TFrameReadAhead&) = delete;

    // The picture of the frame file `path` as the canvas shows it (RGB32):
    // the one read ahead when the file is unchanged, else read now. Throws
    // as reading the file throws (TFileError and the decoder's errors).
    QImage Picture(const std::string& path);
    // Starts reading `paths` (the neighbours) and forgets every other
    // picture but `keep` (the frame shown).
    void ReadAhead(const std::vector<std::string>& paths, const std::string& keep);
    // How many pictures were taken ready, for the benchmark.
    int ReadyTaken() const { return readyTaken_; }

  private:
    struct TEntry {
        TFileStamp stamp;
        std::shared_future<QImage> image;
    };
    static QImage ReadPicture(const std::string& path);

    std::map<std::string, TEntry> entries_;
    QThreadPool pool_;
    int readyTaken_ = 0;
};

}  // namespace vidlomar
