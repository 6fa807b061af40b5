#pragma once
// The main window's movie builds: it owns what a build leaves behind (the
// movie size, frame starts, statistics, bandwidth rows), the Movie menu's
// build options, and shows what a build reports. The page operations and the
// progress window come with their own work; a build run from the command
// line reports its progress on standard error.

#include <QObject>
#include <string>
#include <vector>

#include "movie_builder.h"

namespace vidlomar {

class TFrameFiles;
class TMainWindow;

class TMovieBuildController : public QObject {
    Q_OBJECT
  public:
    TMovieBuildController(TMainWindow& window, TFrameFiles& frameFiles, QObject* parent = nullptr);

    // `BuildMovie` with the window's collaborators.
    bool Build(const std::string& outputPath, TFrameRange range, BuildTarget target,
               TFMovieProgress& progress);
    // The unattended export of the command line: the movie into `outputPath`,
    // which becomes the project's last export.
    void ExportUnattended(const std::string& outputPath);

    const TMovieBuildState& State() const { return state_; }
    const std::vector<TBandwidthRow>& Bandwidth() const { return bandwidth_; }
    TBuildMenuOptions& MenuOptions() { return menu_; }

  private:
    TMainWindow& window_;
    TFrameFiles& frameFiles_;
    TMovieBuildState state_;
    std::vector<TBandwidthRow> bandwidth_;
    TBuildMenuOptions menu_;
};

}  // namespace vidlomar
