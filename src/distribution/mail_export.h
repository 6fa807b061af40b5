#pragma once
// The e-mail exports: the movie goes to the desktop's mail program as an
// attachment, either in a message file opened as an unsent draft ("Outlook
// Express") or through xdg-email ("Outlook"). The attachment is the projector
// when its stub is in the home folder; otherwise the movie, its page and the
// self-hosted player packed as one ZIP archive, which a receiver on any
// system unpacks and opens in a browser.

#include <optional>
#include <string>

#include "exporter.h"

namespace vidlomar {

enum class TMailSender { MessageFile, MailProgram };

struct TMailAttachment {
    std::string path;
    std::string type;  // its MIME type
    std::string hint;  // how the receiver views the movie
};

// `path` as one left-to-right piece inside a right-to-left message, so its
// slashes and names keep their order.
std::string LeftToRightPath(const std::string& path);

// `name` as one plain file name: "/", "\" and control characters become "_";
// nothing left gives "movie".
std::string MailFileNameOf(const std::string& name);

// Builds the working movie and makes the attachment in the home folder
// (base name + ".exe" or ".zip"), showing `progress`. Nothing, with the
// reason told (nothing on Cancel), when it was not made.
std::optional<TMailAttachment> MakeMailAttachment(TExportContext& context,
                                                  TFMovieProgress& progress);

class TMailExporter final : public TExporter {
  public:
    explicit TMailExporter(TMailSender sender) : sender_(sender) {}
    TExportResult Run(TExportContext& context) override;

  private:
    TMailSender sender_;
};

}  // namespace vidlomar
