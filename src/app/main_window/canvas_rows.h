#pragma once
// The objects of the open frame as the canvas shows them, read from their
// rows of the frames table, and their geometry written back. Captions,
// rollover captions and text entry boxes are drawn by the caption renderer,
// images read from their files in the project folder, as the movie does.
// Single-threaded, like the table.

#include <QRect>
#include <QString>
#include <optional>
#include <vector>

#include "canvas/canvas_object.h"

namespace vidlomar {

class TCaptureEngine;
class TFrames;
class TQtCaptionRenderer;

class TCanvasRows {
  public:
    // Every argument must outlive this.
    TCanvasRows(TCaptureEngine& engine, TFrames& frames, TQtCaptionRenderer& captions);

    // The objects of frame `frameNumber` (rows with SubFrameID above 1), bottom
    // first. A caption drawn at a new size has it written to its row.
    std::vector<TCanvasObject> Load(int frameNumber);
    // The object `name` of the frame last loaded, drawn anew from its row.
    std::optional<TCanvasObject> Reload(const QString& name);
    // Puts the table's cursor on the row of the box `name`: by Name first,
    // else by the FrameID and SubFrameID of "FrameI.S" (then the Name is
    // written back). False when there is none.
    bool LocateObject(const QString& name);
    // Left, Top, Width and Height of the row of box `name`; false when it
    // is missing or held these values already.
    bool WriteGeometry(const QString& name, QRect rect);
    // The row's Type of box `name`, -1 when missing.
    int ObjectType(const QString& name);

  private:
    TCanvasObject ObjectOfCurrentRow();
    void DrawCaption(TCanvasObject& object);
    void DrawImage(TCanvasObject& object);

    TCaptureEngine& engine_;
    TFrames& frames_;
    TQtCaptionRenderer& captions_;
    int frameNumber_ = 0;
};

}  // namespace vidlomar
