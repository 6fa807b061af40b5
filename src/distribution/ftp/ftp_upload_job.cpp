/*
 * Carries out an upload plan over one FTP connection and reports the end as an outcome.
 * RunFtpUpload connects, opens the folder if one is set, then stores movie, player files and page,
 * stopping at the first step that fails. The steps share one outcome: each whole file adds its
 * name, and the ending sets kind and message. Progress goes to `events` on the calling thread, and
 * `cancel` may be set from another.
 */
#include "ftp/ftp_upload_job.h"

#include <filesystem>
#include <system_error>

#include "ftp/ftp_client.h"
#include "strings/string_table.h"

namespace vidlomar {
namespace {

using TKind = TFtpUploadOutcome::TKind;

std::string Filled(const char* key, const std::string& value) {
    std::string text = Str(key);
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

// The line under a step's message that says why it failed.
std::string Reason(TFtpFailure failure) {
    switch (failure) {
        case TFtpFailure::Unreachable:
            return Str("FtpReasonUnreachable");
        case TFtpFailure::Login:
            return Str("FtpReasonLogin");
        case TFtpFailure::Garbage:
            return Str("FtpReasonGarbage");
        case TFtpFailure::Timeout:
            return Str("FtpReasonTimeout");
        case TFtpFailure::Dropped:
            return Str("FtpReasonDropped");
        case TFtpFailure::Refused:
            return Str("FtpReasonRefused");
        case TFtpFailure::LocalFile:
            return Str("FtpReasonLocalFile");
        case TFtpFailure::Incomplete:
            return Str("FtpReasonIncomplete");
        // Failures without a line of their own give an empty text, and WithReason then returns the
        // message alone, without a trailing line break.
        default:
            return {};
    }
}

std::string WithReason(const std::string& message, TFtpFailure failure) {
    const std::string reason = Reason(failure);
    return reason.empty() ? message : message + "\n" + reason;
}

// Gives -1 for a file whose size cannot be read, instead of throwing.
std::int64_t SizeOf(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? -1 : static_cast<std::int64_t>(size);
}

}  // namespace

// "/opt/player/core.js" gives "core.js"; a path without a slash is returned whole.
std::string RemoteNameOf(const std::string& localPath) {
    const size_t slash = localPath.rfind('/');
    return slash == std::string::npos ? localPath : localPath.substr(slash + 1);
}

TFtpUploadOutcome RunFtpUpload(const TFtpUploadPlan& plan, bool allowPlain,
                               const std::atomic<bool>& cancel, TFtpUploadEvents& events) {
    const TFtpTarget& target = plan.Target;
    TFtpUploadOutcome outcome;
    TFtpClient client(target, allowPlain, cancel);
    // Sets the shared outcome and also returns a copy, so a step can return it directly. `Stored`
    // is left alone, so a failed or cancelled run still tells which files arrived.
    const auto stopped = [&](TKind kind, std::string message) {
        outcome.Kind = kind;
        outcome.Message = std::move(message);
        return outcome;
    };
    const auto cancelled = [&] { return stopped(TKind::Cancelled, Str("FtpCancelled")); };

    const TFtpResult connected = client.Connect();
    switch (connected.failure) {
        case TFtpFailure::None:
            break;
        case TFtpFailure::Cancelled:
            return cancelled();
        case TFtpFailure::NoTls:
            // A missing TLS is final only when the settings demand it. Otherwise the run ends with
            // a question, and the caller has to start a new run with `allowPlain` after a yes.
            if (target.RequireTls)
                return stopped(TKind::Failed, Filled("FtpTlsRequired", target.Host));
            return stopped(TKind::AskPlain, Filled("FtpAskPlain", target.Host));
        case TFtpFailure::Certificate:
            return stopped(TKind::Failed,
                           Filled("FtpCertificateInvalid", target.Host) + "\n" + connected.detail);
        default:
            return stopped(TKind::Failed,
                           WithReason(Filled("FtpCannotConnect", target.Host), connected.failure));
    }

    if (!target.Directory.empty()) {
        const TFtpResult changed = client.ChangeDirectory();
        if (changed.failure == TFtpFailure::Cancelled)
            return cancelled();
        if (!changed.Ok()) {
            // A refusal is mapped to None so that WithReason adds no second line; a timeout or a
            // dropped connection still gets its reason.
            const TFtpFailure why =
                changed.failure == TFtpFailure::Refused ? TFtpFailure::None : changed.failure;
            return stopped(TKind::Failed,
                           WithReason(Filled("FtpCannotOpenDirectory", target.Directory), why));
        }
    }

    // Stores one file; on failure the message names `shownName`.
    const auto store = [&](const std::string& localPath, const std::string& remote,
                           const std::string& shownName) -> bool {
        // Sending comes before the first Sent of a file, so a listener knows the size before it
        // gets byte counts. The size is -1 when the file cannot be read.
        events.Sending(remote, SizeOf(localPath));
        const TFtpResult result =
            client.Store(localPath, remote, [&](std::int64_t sent) { events.Sent(sent); });
        if (result.Ok()) {
            outcome.Stored.push_back(remote);
            return true;
        }
        // What a broken-off store left is no file of ours.
        if (result.failure != TFtpFailure::LocalFile)
            client.Remove(remote);
        // Both calls are made for their effect on `outcome`; the copies they return are dropped.
        // The caller sees false and returns `outcome` itself.
        if (result.failure == TFtpFailure::Cancelled)
            cancelled();
        else
            stopped(TKind::Failed, WithReason(Filled("FtpCannotSend", shownName), result.failure));
        return false;
    };

    // The movie goes first and the page last, so a run that breaks off earlier does not put up a
    // page whose movie or player files failed to arrive.
    if (!store(plan.MoviePath, plan.FileName + ".swf", plan.FileName))
        return outcome;
    for (const std::string& file : plan.PlayerFiles) {
        const std::string remote = "ruffle/" + RemoteNameOf(file);
        const std::int64_t size = SizeOf(file);
        // Equal size is the whole test for keeping a file, and a kept file is not added to
        // `Stored`. A local size of -1 never matches, so that file goes on to the store step,
        // where its failure is reported.
        if (size >= 0 && client.RemoteSize(remote) == size)
            continue;
        // Catches a cancel that came during the size query, before the next file is announced.
        if (cancel.load())
            return cancelled();
        if (!store(file, remote, remote))
            return outcome;
    }
    if (!store(plan.PagePath, plan.FileName + ".htm", plan.PagePath))
        return outcome;
    return stopped(TKind::Done, Str("FtpDone"));
}

}  // namespace vidlomar
