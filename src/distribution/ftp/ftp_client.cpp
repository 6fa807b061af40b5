/*
 * Runs FTP requests one after another on a single libcurl handle, which lets them reuse one
 * logged-in connection. The constructor sets the options that hold for the whole session; the
 * other methods set the URL and the few options of their own request, and all but Remove go
 * through Perform, which turns libcurl's code into a TFtpFailure. Options stay on the handle, so
 * Store and Remove put back those that would disturb the next request. A callback ties the handle
 * to the cancel flag and to the progress function of the running Store.
 */
#include "ftp/ftp_client.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <cstdio>
#include <mutex>

#include "ftp/ftp_target.h"

namespace vidlomar {
namespace {

// The fixed client settings: 15 seconds for every answer.
constexpr long kTimeoutSeconds = 15;
// Removing what a failed store left is worth a short wait only.
constexpr long kRemoveTimeoutSeconds = 5;
const char* const kSystemCertificates = "/etc/ssl/certs";

// The global setup must be finished before a handle is made; call_once makes clients built on
// several threads wait for the one that runs it.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Percent-encodes one name, so that a space, "#" or "%" in it is not read as URL syntax: "a b#1"
// becomes "a%20b%231". A "/" would be encoded too, so Url passes the names one by one.
std::string Escaped(CURL* curl, const std::string& name) {
    char* escaped = curl_easy_escape(curl, name.data(), static_cast<int>(name.size()));
    std::string text = escaped ? escaped : "";
    curl_free(escaped);
    return text;
}

TFtpFailure FailureOf(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return TFtpFailure::None;
        // Comes up when TLS is required and cannot be had; Perform looks at the server's reply and
        // may turn it into Garbage.
        case CURLE_USE_SSL_FAILED:
            return TFtpFailure::NoTls;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_ISSUER_ERROR:
            return TFtpFailure::Certificate;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_URL_MALFORMAT:
            return TFtpFailure::Unreachable;
        case CURLE_LOGIN_DENIED:
            return TFtpFailure::Login;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_FTP_WEIRD_PASS_REPLY:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_WEIRD_227_FORMAT:
        case CURLE_FTP_CANT_GET_HOST:
        case CURLE_BAD_CONTENT_ENCODING:
            return TFtpFailure::Garbage;
        case CURLE_OPERATION_TIMEDOUT:
            return TFtpFailure::Timeout;
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_UPLOAD_FAILED:
        case CURLE_QUOTE_ERROR:
        case CURLE_REMOTE_DISK_FULL:
            return TFtpFailure::Refused;
        case CURLE_ABORTED_BY_CALLBACK:
            return TFtpFailure::Cancelled;
        case CURLE_READ_ERROR:
            return TFtpFailure::LocalFile;
        // Codes not listed above, such as a failed send, count as a broken connection; libcurl's
        // own words still reach the caller in `detail`.
        default:
            return TFtpFailure::Dropped;
    }
}

}  // namespace

// Keeps the error buffer beside the handle that writes into it, so the buffer still exists while
// the destructor cleans up.
struct TFtpClient::Handle {
    CURL* curl = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    ~Handle() {
        if (curl)
            curl_easy_cleanup(curl);  // sends QUIT on an open connection
    }
};

TFtpClient::TFtpClient(TFtpTarget target, bool allowPlain, const std::atomic<bool>& cancel)
    : target_(std::move(target)),
      allowPlain_(allowPlain),
      cancel_(cancel),
      handle_(std::make_unique<Handle>()) {
    InitCurlOnce();
    // Without a handle no option is set, and Perform answers Dropped instead of running a request.
    CURL* curl = handle_->curl = curl_easy_init();
    if (!curl)
        return;
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, handle_->error);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    // Keeps libcurl from using signals for its timeouts, which do not mix with threads; the upload
    // runs on a worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A size query answers in header lines; nothing of it goes to standard output.
    const auto discard = +[](char*, size_t size, size_t count, void*) { return size * count; };
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, discard);
    // A direct connection, whatever proxy the environment names.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_USERNAME, target_.Username.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, target_.Password.c_str());
    // TLS before the login; without it, only once the user has agreed.
    curl_easy_setopt(curl, CURLOPT_USE_SSL,
                     static_cast<long>(allowPlain_ ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    // An older libcurl closes an upload's TLS 1.3 data connection with the
    // server's session tickets unread, so the connection is reset and the
    // server may lose the file's end (fixed in libcurl 8.9): it keeps to TLS 1.2.
    if (curl_version_info(CURLVERSION_NOW)->version_num < 0x080900)
        curl_easy_setopt(curl, CURLOPT_SSLVERSION,
                         static_cast<long>(CURL_SSLVERSION_TLSv1_2 | CURL_SSLVERSION_MAX_TLSv1_2));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate names the host connected to; a valid certificate for another
    // host fails.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // A certificate file set here takes the place of libcurl's default one, so the system folder
    // has to be named as well. Without a file of the target's own, libcurl's defaults apply.
    if (!target_.TrustedCertificates.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, target_.TrustedCertificates.c_str());
        // The system's authorities stay trusted too.
        curl_easy_setopt(curl, CURLOPT_CAPATH, kSystemCertificates);
    }
    // The folder is changed to in one command, as typed.
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    // The limits cover connecting, waiting for a reply and a stalled transfer (under 1 byte a
    // second for 15 seconds). The whole transfer has no limit, so a large file may take as long as
    // it keeps moving.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    // The raw pointer stays valid because a client can be neither copied nor moved.
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    // libcurl calls this during a request, on the thread that runs it. A result other than 0
    // aborts the request with CURLE_ABORTED_BY_CALLBACK, which FailureOf reports as Cancelled.
    curl_easy_setopt(
        curl, CURLOPT_XFERINFOFUNCTION,
        +[](void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent) -> int {
            auto* client = static_cast<TFtpClient*>(data);
            if (client->cancel_.load() && !client->ignoreCancel_)
                return 1;
            if (client->progress_)
                client->progress_(static_cast<std::int64_t>(sent));
            return 0;
        });
}

// Defined here because unique_ptr needs the complete Handle to delete it, and the header only
// declares it.
TFtpClient::~TFtpClient() = default;

// With the folder names "www" and "movies", an absolute folder and the path "ruffle/a.js", the
// result ends in "/%2Fwww/movies/ruffle/a.js".
std::string TFtpClient::Url(const std::string& path) const {
    CURL* curl = handle_->curl;
    bool absolute = false;
    const std::vector<std::string> folder = DirectoryNames(target_.Directory, &absolute);
    std::string url = "ftp://" + target_.Host + ":" + std::to_string(target_.Port) + "/";
    // "%2F" starts the path at the server's root instead of the login folder.
    if (absolute)
        url += "%2F";
    for (const std::string& name : folder)
        url += Escaped(curl, name) + "/";
    for (const std::string& name : DirectoryNames(path))
        url += Escaped(curl, name) + "/";
    // The loops leave a "/" at the end, which marks a folder for libcurl. It goes when `path`
    // names a file, and stays for an empty path or one ending in "/".
    if (!path.empty() && path.back() != '/')
        url.pop_back();
    return url;
}

TFtpResult TFtpClient::Perform() {
    if (!handle_->curl)
        return {TFtpFailure::Dropped, "no libcurl handle"};
    // A Cancel pressed between two requests stops the next one before it reaches the server.
    if (cancel_.load() && !ignoreCancel_)
        return {TFtpFailure::Cancelled, {}};
    // libcurl may leave the buffer untouched on a failure, and an earlier request's text would
    // then be reported for this one.
    handle_->error[0] = '\0';
    const CURLcode code = curl_easy_perform(handle_->curl);
    TFtpResult result{FailureOf(code),
                      handle_->error[0] ? handle_->error : curl_easy_strerror(code)};
    if (result.Ok())
        result.detail.clear();
    // A failed AUTH on a server that answers it with nonsense is nonsense too.
    if (code == CURLE_USE_SSL_FAILED) {
        long reply = 0;
        curl_easy_getinfo(handle_->curl, CURLINFO_RESPONSE_CODE, &reply);
        // FTP replies lie between 100 and 599: a reply of 700 becomes Garbage, while 500 stays
        // NoTls. 0 means that no reply was had and changes nothing.
        if (reply != 0 && (reply < 100 || reply > 599))
            result.failure = TFtpFailure::Garbage;
    }
    return result;
}

// Leaves out the target's folder, so that a refused login and a refused folder show up in separate
// calls. NOBODY keeps libcurl from fetching a listing.
TFtpResult TFtpClient::Connect() {
    CURL* curl = handle_->curl;
    if (!curl)
        return {TFtpFailure::Dropped, "no libcurl handle"};
    curl_easy_setopt(curl, CURLOPT_URL,
                     ("ftp://" + target_.Host + ":" + std::to_string(target_.Port) + "/").c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    return Perform();
}

TFtpResult TFtpClient::ChangeDirectory() {
    curl_easy_setopt(handle_->curl, CURLOPT_URL, Url("").c_str());
    curl_easy_setopt(handle_->curl, CURLOPT_NOBODY, 1L);
    return Perform();
}

std::optional<std::int64_t> TFtpClient::RemoteSize(const std::string& path) {
    CURL* curl = handle_->curl;
    curl_easy_setopt(curl, CURLOPT_URL, Url(path).c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    if (!Perform().Ok())
        return std::nullopt;
    // Stays below 0 when the server gave no size, so an unknown size is not taken for an empty
    // file.
    curl_off_t size = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    if (size < 0)
        return std::nullopt;
    return static_cast<std::int64_t>(size);
}

// Sends the file, then asks the server for its size; the result is Ok only when both sizes agree.
TFtpResult TFtpClient::Store(const std::string& localPath, const std::string& path,
                             const std::function<void(std::int64_t)>& progress) {
    CURL* curl = handle_->curl;
    if (!curl)
        return {TFtpFailure::Dropped, "no libcurl handle"};
    std::FILE* file = std::fopen(localPath.c_str(), "rb");
    struct stat status {};
    // The size is taken from the opened file, not from its path, so it belongs to the file being
    // read. A folder can be opened with fopen too, hence the check for a regular file.
    if (!file || ::fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) {
        if (file)
            std::fclose(file);
        return {TFtpFailure::LocalFile, localPath};
    }
    const std::int64_t size = status.st_size;
    curl_easy_setopt(curl, CURLOPT_URL, Url(path).c_str());
    // The other requests leave NOBODY set, and it would suppress the transfer.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READDATA, file);
    curl_easy_setopt(
        curl, CURLOPT_READFUNCTION,
        +[](char* buffer, size_t size, size_t count, void* data) -> size_t {
            auto* in = static_cast<std::FILE*>(data);
            const size_t read = std::fread(buffer, size, count, in);
            if (read == 0 && std::ferror(in))
                return CURL_READFUNC_ABORT;
            return read;
        });
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    // A file in a folder of its own ("ruffle/") makes that folder when missing.
    const bool inFolder = path.find('/') != std::string::npos;
    // For a file directly in the target's folder nothing is created, so a mistyped folder fails
    // instead of appearing on the server.
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS,
                     static_cast<long>(inFolder ? CURLFTP_CREATE_DIR : CURLFTP_CREATE_DIR_NONE));
    // Held only during the transfer; the size query below must not report to the caller's
    // function.
    progress_ = progress;
    TFtpResult result = Perform();
    progress_ = nullptr;
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    // The handle outlives this call and must not keep a pointer to the file closed below.
    curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS,
                     static_cast<long>(CURLFTP_CREATE_DIR_NONE));
    std::fclose(file);
    if (!result.Ok())
        return result;
    // Only what the server holds whole counts as sent; a Cancel pressed
    // after the last byte does not stop the check.
    ignoreCancel_ = true;
    const std::optional<std::int64_t> stored = RemoteSize(path);
    ignoreCancel_ = false;
    // An unknown size also differs from `size` and fails the check. With 900 of 1000 bytes stored
    // the detail reads "stored 900 of 1000 bytes"; an unknown size shows as "?".
    if (stored != size)
        return {TFtpFailure::Incomplete, "stored " +
                                             (stored ? std::to_string(*stored) : std::string("?")) +
                                             " of " + std::to_string(size) + " bytes"};
    return {};
}

void TFtpClient::Remove(const std::string& path) {
    CURL* curl = handle_->curl;
    if (!curl)
        return;
    // "ruffle/a.js" splits into the folder "ruffle/", which goes into the URL, and the name
    // "a.js". DELE then runs inside that folder and takes the name as it is, without URL encoding.
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    curl_slist* commands = curl_slist_append(nullptr, ("DELE " + name).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, Url(folder).c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, commands);
    // Not stopped by the cancel that asked for it, and not for long.
    ignoreCancel_ = true;
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kRemoveTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kRemoveTimeoutSeconds);
    // Called directly because the outcome is not reported.
    curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kTimeoutSeconds);
    ignoreCancel_ = false;
    // libcurl keeps the pointer to the list, not a copy, so the list is freed only after the
    // request and once the handle has let go of it.
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, nullptr);
    curl_slist_free_all(commands);
}

}  // namespace vidlomar
