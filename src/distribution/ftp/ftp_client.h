#pragma once
// One FTP session through libcurl: log in, check the folder, ask a file's
// size, store and remove files, each call waiting for its answer. The
// session asks for TLS (explicit FTPS, "AUTH TLS") before the user name and
// password are sent, and checks the server's certificate; only a client made
// with `allowPlain` logs in without TLS when the server offers none. Paths
// are relative to the target's folder, with "/" between names. Not
// thread-safe: one thread uses a client at a time.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ftp/ftp_target.h"

namespace vidlomar {

enum class TFtpFailure {
    None,
    NoTls,        // the server offers no TLS; nothing was sent in clear
    Certificate,  // the server's certificate did not check out
    Unreachable,  // no server answered at that name and port
    Login,        // the server refused the user name or password
    Garbage,      // the server answered what is not FTP
    Timeout,      // the server stopped answering
    Dropped,      // the connection broke off
    Refused,      // the server refused the folder or file
    Cancelled,
    LocalFile,  // the file to send could not be read
    Incomplete  // the file on the server is not the size sent
};

struct TFtpResult {
    TFtpFailure failure = TFtpFailure::None;
    // libcurl's words, for a programmer; never the password.
    std::string detail;
    bool Ok() const { return failure == TFtpFailure::None; }
};

class TFtpClient {
  public:
    // `cancel` is read during every call; it must outlive the client.
    TFtpClient(TFtpTarget target, bool allowPlain, const std::atomic<bool>& cancel);
    ~TFtpClient();
    TFtpClient(const TFtpClient&) = delete;
    TFtpClient& operator=(const TFtpClient&) = delete;

    TFtpResult Connect();
    TFtpResult ChangeDirectory();
    // Nothing when the file is not there or its size cannot be had.
    std::optional<std::int64_t> RemoteSize(const std::string& path);
    // `progress` gets the bytes sent so far, on the calling thread. The file
    // on the server is checked to have the size sent.
    TFtpResult Store(const std::string& localPath, const std::string& path,
                     const std::function<void(std::int64_t)>& progress);
    // Removes `path`, quietly when it cannot.
    void Remove(const std::string& path);

  private:
    struct Handle;
    std::string Url(const std::string& path) const;
    TFtpResult Perform();

    TFtpTarget target_;
    bool allowPlain_;
    const std::atomic<bool>& cancel_;
    std::unique_ptr<Handle> handle_;
    std::function<void(std::int64_t)> progress_;
    // Set while a call must finish whatever Cancel says.
    bool ignoreCancel_ = false;
};

}  // namespace vidlomar
