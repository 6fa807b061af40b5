#pragma once
// The caption text export: the save dialog, the overwrite question, and the
// file in the text layout or the HTML table's (captions/caption_text_files.h).
// The export choice's captions entry offers both layouts (text unless the
// HTML filter or an ".htm" name is chosen); the caption table offers HTML
// only. GUI thread only.

#include "exporter.h"

class QWidget;

namespace vidlomar {

class TCaptureEngine;
class TFrames;

// True when the file was written.
bool ExportCaptionTexts(QWidget* window, TCaptureEngine& engine, TFrames& frames, bool tableOnly);

class TCaptionTextsExporter final : public TExporter {
  public:
    explicit TCaptionTextsExporter(bool tableOnly) : tableOnly_(tableOnly) {}
    TExportResult Run(TExportContext& context) override;

  private:
    bool tableOnly_;
};

}  // namespace vidlomar
