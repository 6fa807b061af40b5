#pragma once
// The Word export: a printable document of the project, written as a .docx
// by our own code and opened with the desktop's handler. The title and the
// description, then a table with a row per frame: a small picture of the
// frame with its figure label, and the texts of its captions (those on the
// frame, not placed outside it), right to left where they are Arabic.

#include <string>
#include <vector>

#include "exporter.h"

namespace vidlomar {

// What the document shows of one frame.
struct TWordFrame {
    int frameNumber = 0;
    std::vector<std::string> captions;  // plain text, in table order
};

// The frames in order with their captions' texts (captions and rollover
// captions with Left >= 0). Leaves the table's index as it was.
std::vector<TWordFrame> ReadWordFrames(TFrames& frames);

// The document's path: the preferences' export folder (else the projects
// folder), named after the project.
std::string WordDocumentPath(TExportContext& context);

class TWordExporter final : public TExporter {
  public:
    TExportResult Run(TExportContext& context) override;
};

}  // namespace vidlomar
