#pragma once
// The per-user lock of the system watcher: one program at a time watches the
// desktop for a recording, as one program at a time holds a system hook. An
// advisory lock (flock) on a file in the user's runtime folder; the system
// lets it go when its holder ends, however it ends.

#include <stdexcept>
#include <string>

namespace vidlomar {

// The lock file could not be opened (no runtime folder, no permission).
class TRecordingLockError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TRecordingLock {
  public:
    // `path` empty: DefaultPath().
    explicit TRecordingLock(std::string path = {});
    ~TRecordingLock();
    TRecordingLock(const TRecordingLock&) = delete;
    TRecordingLock& operator=(const TRecordingLock&) = delete;

    // Takes the lock: false when another holder has it. Throws
    // TRecordingLockError when the file cannot be opened.
    bool Acquire();
    void Release();
    bool Held() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

    // $XDG_RUNTIME_DIR/vidlomar-watch.lock; without that folder, a name of
    // the user's own in the temporary folder.
    static std::string DefaultPath();

  private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace vidlomar
