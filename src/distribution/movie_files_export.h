#pragma once
// The export of the movie into a folder: the movie with its page (and the
// self-hosted player's files beside it), or the projector. The kinds "Flash
// Movie" and "EXE" of the export choice; the multi-export runs the page
// export of each project through ExportMovieFiles.

#include <optional>
#include <string>

#include "exporter.h"

namespace vidlomar {

// The folder the user chose for an export (the projects folder when empty),
// cut as ExportFolderOf does and made when missing; nothing, told, when it is
// a file or cannot be made.
std::optional<std::string> UsableExportFolder(TExportContext& context,
                                              const std::string& directory);

// The projector beside `moviePath`, named like its page.
std::string ProjectorPathOf(const std::string& moviePath);

// Builds the movie into the chosen folder and, when asked, its page beside
// it, which "view after export" opens; `projector` makes the projector of
// the movie instead of a page. The build shows `progress`, or a progress
// window of its own when null. Made once the movie (and its page or
// projector) is written; the page path when one was written.
TExportResult ExportMovieFiles(TExportContext& context, const TExportFileOptions& choice,
                               bool projector, TFMovieProgress* progress = nullptr);

// The projector of `swfPath` at `exePath` from the home folder's stub; false,
// told, when it was not made.
bool MakeProjector(TExportContext& context, const std::string& swfPath, const std::string& exePath,
                   bool windowed);

// "Flash Movie" (`projector` false) and "EXE" (true): the file options, then
// ExportMovieFiles.
class TMovieFilesExporter final : public TExporter {
  public:
    explicit TMovieFilesExporter(bool projector) : projector_(projector) {}
    TExportResult Run(TExportContext& context) override;

  private:
    bool projector_;
};

}  // namespace vidlomar
