/*
 * Collects fill styles, line styles and shape records in memory, then writes them in one go into
 * the tag opened by WriteHeader. Each drawing method fills the three lists and ends in
 * WriteStylesAndRecords, directly or through OutlineRecords. The style indices the records select
 * are fixed numbers that count from 1, so the lists must be empty when drawing starts. The bounds
 * and the scale set beforehand decide the size of what is drawn.
 */
#include "writer/swf_shape.h"

#include <memory>

#include "writer/swf_cursor_outlines.h"
#include "writer/swf_tag_codes.h"

namespace vidlomar {
namespace {

// A bitmap pixel spans 20 twips, one screen pixel.
constexpr Fixed16 kBitmapPixelScale = Fixed16::FromInt(kTwipsPerPixel);

// Integer division rounds down: 50 gives 12750 / 100 = 127, and 100 gives 255. The result fits a
// byte only for 0 to 100.
uint8_t PercentToAlpha(int percent) {
    return static_cast<uint8_t>(percent * 255 / 100);
}

}  // namespace

// Each call uses up a new id. The size and the bounds differ by one pixel: for x = 0 and width =
// 100, width_ is 2000 twips but xMax is 1980. DrawBitmapRect measures by the size, DrawRect by the
// bounds.
int TSWFShape::SetBounds(int x, int y, int width, int height) {
    id_ = lowLib_.NextCharacterId();
    bounds_ = {Twips::FromPixels(x), Twips::FromPixels(y), Twips::FromPixels(x + width - 1),
               Twips::FromPixels(y + height - 1)};
    originX_ = Twips::FromPixels(x);
    originY_ = Twips::FromPixels(y);
    width_ = Twips::FromPixels(width);
    height_ = Twips::FromPixels(height);
    return id_;
}

// The scale is kept for the outline drawn later. Only the size is scaled, not the position, and it
// is cut to whole pixels: a large pointer 15 wide gets 22, not 22.5.
int TSWFShape::SetCursorBounds(int x, int y, int width, int height, bool large) {
    scale_ = large ? 1.5 : 1.0;
    return SetBounds(x, y, static_cast<int>(width * scale_), static_cast<int>(height * scale_));
}

void TSWFShape::WriteHeader() {
    // The tag code settles the colour format, so useAlpha must not change between here and
    // drawing. DrawOutline and DrawClickMark write RGBA whatever it was, and need it true at this
    // point.
    lowLib_.BeginTag(useAlpha ? swf_tag::kDefineShape3 : swf_tag::kDefineShape);
    lowLib_.WriteU16(static_cast<uint32_t>(id_));
    lowLib_.WriteRect(bounds_.xMin, bounds_.yMin, bounds_.xMax, bounds_.yMax);
}

void TSWFShape::DrawBitmapRect(int bitmapId) {
    // The bitmap starts where the filled area starts, one pixel right and
    // down of the origin: a bitmap at the origin itself would lose its first
    // column and row and show its row padding at the right edge.
    const TMatrix matrix(true, kBitmapPixelScale, kBitmapPixelScale, false, Fixed16(), Fixed16(),
                         originX_ + Twips(kTwipsPerPixel), originY_ + Twips(kTwipsPerPixel));
    fills_.Add(
        TFillStyle::Bitmap(TFillStyle::kClippedBitmap, static_cast<uint16_t>(bitmapId), matrix));
    const int32_t w = width_.Value();
    const int32_t h = height_.Value();
    // The path starts at the bottom-right corner and runs left, up, right and down, clockwise on
    // screen. The inside then lies to the right of each edge, the side that fill style 1 paints.
    auto start = TSWFShapeChange::MoveTo(originX_.Value() + w + kTwipsPerPixel,
                                         originY_.Value() + h + kTwipsPerPixel);
    start->SetFillStyle1(1);
    records_.Add(std::move(start));
    records_.AddEdge(-w, 0);
    records_.AddEdge(0, -h);
    records_.AddEdge(w, 0);
    records_.AddEdge(0, h);
    WriteStylesAndRecords();
}

// Each rectangle gets a fill of its own, as the matrix that places a bitmap belongs to the fill
// style. An empty span leaves just the end record.
void TSWFShape::DrawBitmapRects(std::span<const TBitmapRect> rects) {
    int index = 0;
    for (const TBitmapRect& r : rects) {
        const Twips x = Twips::FromPixels(r.x);
        const Twips y = Twips::FromPixels(r.y);
        const TMatrix matrix(true, kBitmapPixelScale, kBitmapPixelScale, false, Fixed16(),
                             Fixed16(), x + Twips(kTwipsPerPixel), y + Twips(kTwipsPerPixel));
        fills_.Add(TFillStyle::Bitmap(TFillStyle::kClippedBitmap, static_cast<uint16_t>(r.bitmapId),
                                      matrix));
        const int32_t w = Twips::FromPixels(r.width).Value();
        const int32_t h = Twips::FromPixels(r.height).Value();
        auto start =
            TSWFShapeChange::MoveTo(x.Value() + w + kTwipsPerPixel, y.Value() + h + kTwipsPerPixel);
        // Counts in step with fills_, which numbers its styles from 1 in the order they are added.
        start->SetFillStyle1(++index);
        records_.Add(std::move(start));
        records_.AddEdge(-w, 0);
        records_.AddEdge(0, -h);
        records_.AddEdge(w, 0);
        records_.AddEdge(0, h);
    }
    WriteStylesAndRecords();
}

void TSWFShape::DrawRect(uint32_t fillColor, uint32_t lineColor, int lineWidth, int fillOpacity,
                         int lineOpacity) {
    fills_.Add(TFillStyle::Solid(ColorWithAlpha(fillColor, PercentToAlpha(fillOpacity)), useAlpha));
    // Without the test, -1 would become -255 / 100 = -2 and wrap to 254, an almost opaque line.
    const uint8_t lineAlpha = lineOpacity < 0 ? 0 : PercentToAlpha(lineOpacity);
    // The width is cast to one byte: 12 pixels make 240 twips, while 13 would make 260 and wrap to
    // 4.
    lines_.Add(TLineStyle(ColorWithAlpha(lineColor, lineAlpha), useAlpha,
                          static_cast<uint8_t>(lineWidth * kTwipsPerPixel)));
    const int32_t w = (bounds_.xMax - bounds_.xMin).Value();
    const int32_t h = (bounds_.yMax - bounds_.yMin).Value();
    // Clockwise on screen from the top-right corner, inside the bounds.
    auto start = TSWFShapeChange::MoveTo(bounds_.xMax.Value(), bounds_.yMin.Value());
    start->SetFillStyle1(1);
    start->SetLineStyle(1);
    records_.Add(std::move(start));
    records_.AddEdge(0, h);
    records_.AddEdge(-w, 0);
    records_.AddEdge(0, -h);
    records_.AddEdge(w, 0);
    WriteStylesAndRecords();
}

void TSWFShape::DrawCursorShape(int id, int kind) {
    const TCursorOutline& outline = CursorOutline(kind);
    // Set before the outline is drawn, because AddPoints reads the position when it meets a kPenUp
    // point.
    records_.penUpX = outline.penUpX;
    records_.penUpY = outline.penUpY;
    DrawOutline(id, outline.startX, outline.startY, outline.points);
}

void TSWFShape::DrawOutline(int id, int startX, int startY, std::span<const TOutlinePoint> points) {
    // This sets what Id() returns; the id inside the tag is the one WriteHeader wrote.
    id_ = id;
    useAlpha = true;
    fills_.Add(TFillStyle::Solid(MakeRGBA(255, 255, 255, 255), true));
    lines_.Add(TLineStyle(MakeRGBA(0, 0, 0, 255), true, kTwipsPerPixel));
    OutlineRecords(static_cast<int>(startX * scale_), static_cast<int>(startY * scale_), points);
}

void TSWFShape::DrawClickMark(int id, uint32_t color) {
    // The steps add up to zero, so the path closes. At scale 1 it is 130 twips, 6.5 pixels,
    // across.
    static constexpr TOutlinePoint kDiamond[] = {{65, 65}, {-65, 65}, {-65, -65}, {65, -65}};
    id_ = id;
    useAlpha = true;
    fills_.Add(TFillStyle::Solid(ColorWithAlpha(color, 102), true));
    lines_.Add(TLineStyle(ColorWithAlpha(color, 51), true, 2 * kTwipsPerPixel));
    // The start is not scaled; only the diamond is.
    OutlineRecords(5, 1, kDiamond);
}

void TSWFShape::OutlineRecords(int originXPx, int originYPx,
                               std::span<const TOutlinePoint> points) {
    originX_ = Twips::FromPixels(originXPx);
    originY_ = Twips::FromPixels(originYPx);
    // A pen-up inside the outline selects these styles again, so they must be set before AddPoints
    // runs.
    records_.fillIndex = 1;
    records_.lineIndex = 1;
    auto start = TSWFShapeChange::MoveTo(originX_.Value(), originY_.Value());
    start->SetFillStyle0(1);
    start->SetLineStyle(1);
    records_.Add(std::move(start));
    // No closing edge is added: the points themselves must lead back to the start.
    records_.AddPoints(points, scale_);
    WriteStylesAndRecords();
}

void TSWFShape::WriteStylesAndRecords() {
    fills_.Write(lowLib_);
    lines_.Write(lowLib_);
    lowLib_.ResetBits();
    // Indices run from 1 and 0 means no style, so the largest index equals the count: one fill
    // needs 1 bit, four need 3.
    const int fillBits = TSWFLowLib::BitWidth(fills_.Count(), false);
    const int lineBits = TSWFLowLib::BitWidth(lines_.Count(), false);
    // The style changes take their index widths from lowLib_, so this must come before the records
    // are written.
    lowLib_.SetStyleBits(fillBits, lineBits);
    records_.Add(std::make_unique<TSWFShapeEnd>());
    lowLib_.WriteUBits(4, static_cast<uint32_t>(fillBits));
    lowLib_.WriteUBits(4, static_cast<uint32_t>(lineBits));
    records_.Write(lowLib_);
}

// The end record has already flushed the pending bits, so the tag closes on a whole byte.
void TSWFShape::Finish() {
    lowLib_.EndTag();
}

}  // namespace vidlomar
