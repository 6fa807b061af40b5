#pragma once
// The objects of the open frame as the canvas shows them, read from their
// rows of the frames table, and their geometry written back. Captions,
// rollover captions and text entry boxes are drawn by the caption renderer,
// images read from their files in the project folder, as the movie does.
// Single-threaded, like the table.
//
// Captions once drawn are kept by everything their drawing reads (the rich
// text, the size, alignment and indent, the style and the stamps of its
// files), so that a frame opened again, or drawn ahead as a neighbour of the
// open one, does not draw them again.

#include <QImage>
#include <QRect>
#include <QString>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "canvas/canvas_object.h"

namespace vidlomar {

class TCaption;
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
    // Draws the captions of frame `frameNumber` that are not kept yet,
    // writing nothing to the rows.
    void DrawAhead(int frameNumber);
    // Captions drawn by the renderer so far, for the benchmark.
    int CaptionsRendered() const { return captionsRendered_; }

  private:
    struct TDrawnCaption {
        QImage picture;  // keyed, or null when nothing was drawn
        int widthPx = 0;
        int heightPx = 0;
        std::string styleImage;
        bool sizeChanged = false;
        size_t Bytes() const { return static_cast<size_t>(picture.sizeInBytes()) + 64; }
    };
    // Enough for every caption of a long movie at desktop sizes.
    static constexpr size_t kKeptCaptionBytes = size_t{96} << 20;

    TCanvasObject ObjectOfCurrentRow();
    std::string CaptionKey(const TCaption& caption) const;
    // The drawing of `caption` from the kept ones, else drawn now and kept.
    const TDrawnCaption& Drawn(TCaption& caption);
    void DrawCaption(TCanvasObject& object);
    void DrawImage(TCanvasObject& object);

    TCaptureEngine& engine_;
    TFrames& frames_;
    TQtCaptionRenderer& captions_;
    int frameNumber_ = 0;
    // Most recently used first.
    std::list<std::pair<std::string, TDrawnCaption>> kept_;
    std::unordered_map<std::string, std::list<std::pair<std::string, TDrawnCaption>>::iterator>
        keptByKey_;
    size_t keptBytes_ = 0;
    int captionsRendered_ = 0;
};

}  // namespace vidlomar
