/*
 * Builds the movie and its page into working files, then uploads them with the player's files on a
 * worker thread while the GUI thread shows progress. Run checks the settings, prepares the plan
 * and reports the outcome; Upload runs the thread and a local event loop, and starts again without
 * TLS if the user agrees. The thread reaches the window only through queued calls and the cancel
 * flag.
 */
#include "ftp/ftp_export.h"

#include <QEventLoop>
#include <QMetaObject>
#include <atomic>
#include <exception>
#include <filesystem>
#include <system_error>
#include <thread>
#include <variant>

#include "engine/capture_engine.h"
#include "ftp/ftp_progress_window.h"
#include "page_export.h"
#include "paths/home_folder.h"
#include "strings/string_table.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

using TKind = TFtpUploadOutcome::TKind;

// Fixed local names that the next export writes again; the names on the server come from the
// plan's FileName.
const char* const kWorkingMovie = "vidlomar.swf";
const char* const kWorkingPage = "vidlomar.htm";
// Certificates the user trusts for FTP servers, in the config folder.
const char* const kFtpCertificates = "ftp-certificates.pem";

QString Filled(const char* key, const std::string& value) {
    return Text(key).replace("%s", QString::fromStdString(value));
}

// Hands the upload thread's reports to the window, coalescing the byte
// counts so that a fast transfer does not flood the event queue.
class TWindowEvents final : public TFtpUploadEvents {
  public:
    explicit TWindowEvents(TFtpProgressWindow& window) : window_(&window) {}

    // Runs on the upload thread. The lambda holds copies, because it runs later on the window's
    // thread, when `remoteName` may be gone.
    void Sending(const std::string& remoteName, std::int64_t sizeBytes) override {
        const QString status = Filled("FtpSendingFile", remoteName);
        QMetaObject::invokeMethod(
            window_,
            [window = window_, status, sizeBytes] { window->StartFile(status, sizeBytes); },
            Qt::QueuedConnection);
    }

    // At most one update waits in the queue. If 1000, 2000 and 3000 arrive before the window's
    // thread gets to it, the window is set once, to 3000.
    void Sent(std::int64_t bytes) override {
        sent_.store(bytes);
        if (posted_.exchange(true))
            return;
        QMetaObject::invokeMethod(
            window_,
            [this, window = window_] {
                // Cleared before the count is read: a count arriving in between posts a new
                // update. The other way round, the last count could be lost.
                posted_.store(false);
                window->SetSent(sent_.load());
            },
            Qt::QueuedConnection);
    }

  private:
    TFtpProgressWindow* window_;
    std::atomic<std::int64_t> sent_{0};
    std::atomic<bool> posted_{false};
};

// Empty when the user has no such file, which leaves the client with libcurl's default
// certificates.
std::string TrustedCertificates() {
    const std::string path = UserConfigFolder() + kFtpCertificates;
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored) ? path : std::string();
}

}  // namespace

TExportResult TFtpExporter::Run(TExportContext& context) {
    if (!context.AskFtpSettings())
        return {};
    const TProjectSettings& project = context.Engine().Settings().Project();
    // Read after the dialog, whose OK stores the upload's file name into the project.
    const std::string fileName =
        project.ExportFileName.empty() ? project.Name : project.ExportFileName;
    // Wrong settings are told before anything is built or sent.
    const std::variant<TFtpTarget, std::string> checked = CheckFtpSettings(context.FtpSettings());
    if (const auto* message = std::get_if<std::string>(&checked)) {
        context.ShowMessage(*message);
        return {};
    }

    const std::string home = HomeFolder();
    EnsureFolder(home);
    TFtpUploadPlan plan{.Target = std::get<TFtpTarget>(checked),
                        .FileName = fileName,
                        .MoviePath = home + kWorkingMovie,
                        .PagePath = home + kWorkingPage,
                        .PlayerFiles = {}};
    plan.Target.TrustedCertificates = TrustedCertificates();
    // The build comes before the page, since WritePage describes the last build. Both tell the
    // user themselves why they failed, so Run just returns.
    if (!context.BuildMovie(plan.MoviePath, BuildTarget::WebExport))
        return {};
    // The page names the movie as the server will hold it.
    if (!context.WritePage(PageTemplate::Standard, fileName + ".swf", plan.PagePath))
        return {};
    try {
        // The page writer put them beside the working page.
        plan.PlayerFiles = PlayerFilesOf(home + "ruffle/");
    } catch (const TPageExportError& failure) {
        context.ShowMessage(failure.what());
        return {};
    }

    // The old heading is kept and put back before the outcome is shown.
    const std::string heading = context.ShowPanelHeading(Str("FtpUploadHeading"));
    const TFtpUploadOutcome outcome = Upload(context, plan);
    context.ShowPanelHeading(heading);
    if (outcome.Kind == TKind::Failed)
        context.ShowMessage(outcome.Message);
    else if (!outcome.Message.empty())
        context.ShowInformation(outcome.Message);
    // No page path is returned even after a success; the local page is only a working copy.
    return {.made = outcome.Kind == TKind::Done, .pagePath = {}};
}

// Goes round at most twice: the second round has `allowPlain` set and returns whatever the outcome
// is. Each round has a new window, and so a cancel flag of its own.
TFtpUploadOutcome TFtpExporter::Upload(TExportContext& context, const TFtpUploadPlan& plan) {
    bool allowPlain = false;
    for (;;) {
        TFtpProgressWindow window(context.Window());
        window.ShowStatus(Filled("FtpConnecting", plan.Target.Host));
        window.show();
        if (progressOpened_)
            progressOpened_(&window);
        TWindowEvents events(window);
        TFtpUploadOutcome outcome;
        QEventLoop loop;
        // The thread uses this round's locals by reference, so it must be joined before they go
        // out of scope.
        std::thread worker([&] {
            // The thread's errors end the upload; they never cross into Qt.
            try {
                outcome = RunFtpUpload(plan, allowPlain, window.cancelled, events);
            } catch (const std::exception& failure) {
                outcome = {TKind::Failed,
                           Filled("FtpCannotConnect", plan.Target.Host).toStdString() + "\n" +
                               failure.what(),
                           {}};
            }
            // Queued, so that the quit waits for loop.exec() even if the upload ends first; a
            // direct quit before exec would have no effect and the loop would not end.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        // After the join `outcome` can be read without a lock.
        worker.join();
        // Reports the thread posted after the quit go with the window.
        if (outcome.Kind != TKind::AskPlain || allowPlain)
            return outcome;
        window.hide();
        // Declining counts as a cancel with no message, so Run shows nothing more.
        if (!context.Confirm(Str("FtpAskPlainTitle"), outcome.Message, Str("FtpSendPlain")))
            return {TKind::Cancelled, {}, {}};
        allowPlain = true;
    }
}

}  // namespace vidlomar
