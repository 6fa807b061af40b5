#pragma once
// The export "SCORM 1.2": the simulation as one ZIP that a learning
// management system takes in (scorm_package.h): the movie, built with its
// end mark, its page with the player and the reporting script, and the
// manifest, with the project's SCORM options.

#include <string>

#include "exporter.h"

namespace vidlomar {

// Builds the package at `packagePath` (a ".zip") in a folder of its own,
// which goes afterwards, showing `progress` (a window of its own when null;
// Cancel stops the build or the ZIP). Made once the package is there whole;
// a package that was there stays as it was on any failure. Tells the user
// what went wrong, except a cancel.
TExportResult ExportScormPackage(TExportContext& context, const std::string& packagePath,
                                 TFMovieProgress* progress = nullptr);

// The file options with the SCORM options, then ExportScormPackage into the
// chosen folder as the chosen name + ".zip".
class TScormExporter final : public TExporter {
  public:
    TExportResult Run(TExportContext& context) override;
};

}  // namespace vidlomar
