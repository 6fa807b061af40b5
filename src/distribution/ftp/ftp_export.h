#pragma once
// The "FTP Upload" export: the FTP settings page, the checks of what it
// holds, the build of the working movie and its page, then the upload on a
// thread of its own while the progress window stays responsive, and the
// message of how it ended. The settings the user entered are kept whatever
// happens after the page.

#include <functional>
#include <string>

#include "exporter.h"
#include "ftp/ftp_upload_job.h"

namespace vidlomar {

class TFtpProgressWindow;

class TFtpExporter final : public TExporter {
  public:
    // `progressOpened` sees each progress window as it opens (tests drive it).
    explicit TFtpExporter(std::function<void(TFtpProgressWindow*)> progressOpened = {})
        : progressOpened_(std::move(progressOpened)) {}

    // Made when the movie, the player's files and the page are all on the server.
    TExportResult Run(TExportContext& context) override;

    // Runs `plan` with the progress window over the context's window, asking
    // before anything goes in clear.
    TFtpUploadOutcome Upload(TExportContext& context, const TFtpUploadPlan& plan);

  private:
    std::function<void(TFtpProgressWindow*)> progressOpened_;
};

}  // namespace vidlomar
