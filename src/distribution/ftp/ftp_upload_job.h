#pragma once
// The upload of an exported movie, in its order: log in, change to the
// folder when one is set, store the movie, then the player's files (those of
// the same size already there are kept), then the page, and quit. Each failed
// step says what failed and leaves the rest undone; what was stored whole
// stays on the server, and a file broken off halfway is removed again. Plain
// C++; runs on any one thread.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "ftp/ftp_target.h"

namespace vidlomar {

struct TFtpUploadPlan {
    TFtpTarget Target;
    // The file name the user entered; the server gets it + ".swf" and + ".htm".
    std::string FileName;
    std::string MoviePath;
    std::string PagePath;
    // The player's files, which go into "ruffle/" beside the page.
    std::vector<std::string> PlayerFiles;
};

// What the upload reports while it runs, on its own thread.
class TFtpUploadEvents {
  public:
    virtual ~TFtpUploadEvents() = default;
    // A file of `sizeBytes` starts going to `remoteName`.
    virtual void Sending(const std::string& /*remoteName*/, std::int64_t /*sizeBytes*/) {}
    // Bytes of that file sent so far.
    virtual void Sent(std::int64_t /*bytes*/) {}
};

struct TFtpUploadOutcome {
    enum class TKind {
        Done,
        // The server offers no TLS: nothing was sent; the message asks
        // whether to send in clear (a new run with `allowPlain`).
        AskPlain,
        Failed,
        Cancelled
    };
    TKind Kind = TKind::Failed;
    // What the user is told.
    std::string Message;
    // The names stored whole on the server, in order.
    std::vector<std::string> Stored;
};

TFtpUploadOutcome RunFtpUpload(const TFtpUploadPlan& plan, bool allowPlain,
                               const std::atomic<bool>& cancel, TFtpUploadEvents& events);

// The local path's last name.
std::string RemoteNameOf(const std::string& localPath);

}  // namespace vidlomar
