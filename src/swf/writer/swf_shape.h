#pragma once
// TSWFShape builds one DefineShape3 (RGBA colours) or DefineShape (RGB) tag:
// a bitmap-filled rectangle, a filled and outlined rectangle, a pointer
// outline or the click mark. Only straight edges are drawn.
//
// Calling order: SetBounds or SetCursorBounds, WriteHeader, exactly one Draw
// operation, Finish. Positions and sizes given to it are pixels; what it
// writes is twips. The shape writes into `lowLib`, which must outlive it.

#include <cstdint>
#include <span>

#include "writer/swf_fill_style.h"
#include "writer/swf_line_style.h"
#include "writer/swf_low_lib.h"
#include "writer/swf_shape_records.h"
#include "writer/swf_types.h"

namespace vidlomar {

struct TTwipsRect {
    Twips xMin;
    Twips yMin;
    Twips xMax;
    Twips yMax;
};

class TSWFShape {
  public:
    explicit TSWFShape(TSWFLowLib& lowLib) : lowLib_(lowLib) {}
    TSWFShape(const TSWFShape&) = delete;
    TSWFShape& operator=(const TSWFShape&) = delete;

    // True: DefineShape3 with RGBA colours; false: DefineShape with RGB.
    // Set before WriteHeader.
    bool useAlpha = true;

    // Takes a new character id. The bounds run from (x, y) to the last
    // pixel, (x + width - 1, y + height - 1). Returns the id.
    int SetBounds(int x, int y, int width, int height);
    // A pointer's bounds; `large` scales the pointer by 1.5.
    int SetCursorBounds(int x, int y, int width, int height, bool large);

    // Opens the tag and writes the id and the bounds.
    void WriteHeader();

    // A rectangle filled with the bitmap, one bitmap pixel per screen pixel:
    // the filled area and the bitmap both start one pixel right and down of
    // (x, y), so the bitmap's width x height pixels show exactly.
    void DrawBitmapRect(int bitmapId);
    // Several bitmaps side by side, each filling its own rectangle (pixels
    // as SetBounds takes them; they must not overlap), one pixel per screen
    // pixel as above. The bounds are set to hold them all.
    struct TBitmapRect {
        int bitmapId = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    void DrawBitmapRects(std::span<const TBitmapRect> rects);
    // Colours are 0x00BBGGRR, opacities percent (0-100); a negative line
    // opacity writes an invisible outline. `lineWidth` pixels, at most 12.
    void DrawRect(uint32_t fillColor, uint32_t lineColor, int lineWidth, int fillOpacity,
                  int lineOpacity);
    // One of the built-in pointer outlines (kinds 0-10), white with a black
    // outline. Throws TSwfArgumentError for other kinds.
    void DrawCursorShape(int id, int kind);
    // A small translucent diamond in `color` (0x00BBGGRR).
    void DrawClickMark(int id, uint32_t color);
    // A closed outline from (startX, startY) pixels through `points` (twips,
    // each relative to the previous), white with a black outline.
    void DrawOutline(int id, int startX, int startY, std::span<const TOutlinePoint> points);

    // Closes the tag.
    void Finish();

    int Id() const { return id_; }
    const TTwipsRect& Bounds() const { return bounds_; }
    Twips OriginX() const { return originX_; }
    Twips OriginY() const { return originY_; }
    Twips Width() const { return width_; }
    Twips Height() const { return height_; }
    double Scale() const { return scale_; }
    const TFillStyleArray& Fills() const { return fills_; }
    const TLineStyleArray& Lines() const { return lines_; }
    const TShapeArray& Records() const { return records_; }

  private:
    void OutlineRecords(int originXPx, int originYPx, std::span<const TOutlinePoint> points);
    // Style arrays, the two index widths and the records, then the end record.
    void WriteStylesAndRecords();

    TSWFLowLib& lowLib_;
    TFillStyleArray fills_;
    TLineStyleArray lines_;
    TShapeArray records_;
    int id_ = 0;
    TTwipsRect bounds_;
    Twips originX_;
    Twips originY_;
    Twips width_;
    Twips height_;
    double scale_ = 1.0;
};

}  // namespace vidlomar
