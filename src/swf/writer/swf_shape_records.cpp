/*
 * Turns pen moves and straight lines into the bit-packed shape records of the SWF format.
 * TShapeArray builds the records in drawing order, splitting lines too long for one edge, and
 * later has each write itself. Widths and limits are checked as edges and moves are built, so an
 * impossible one throws before any output. The index widths must be set in the TSWFLowLib before
 * writing.
 */
#include "writer/swf_shape_records.h"

#include <algorithm>
#include <cstdlib>

#include "writer/swf_errors.h"
#include "writer/swf_types.h"

namespace vidlomar {

// An edge with one zero delta stores only the other: (100, 0) is horizontal and needs 8 signed
// bits. A (0, 0) edge counts as vertical. general_ must stay declared ahead of vertical_, which
// reads it.
TSWFEdge::TSWFEdge(int32_t dx, int32_t dy)
    : dx_(dx),
      dy_(dy),
      general_(dx != 0 && dy != 0),
      vertical_(dx == 0 && !general_),
      bits_(TSWFLowLib::MaxBitWidth({dx, dy}, true)) {
    // The 4-bit length field counts from 2.
    if (bits_ < 2)
        bits_ = 2;
    // Called only for its check: 17 bits store 15 and pass, 18 would store 16 and throw.
    TSWFLowLib::FittingWidth(bits_ - 2, 4);
}

void TSWFEdge::Write(TSWFLowLib& lowLib) const {
    lowLib.WriteBit(true);  // edge record
    lowLib.WriteBit(true);  // straight
    lowLib.WriteUBits(4, static_cast<uint32_t>(bits_ - 2));
    lowLib.WriteBit(general_);
    if (general_) {
        lowLib.WriteSBits(bits_, dx_);
        lowLib.WriteSBits(bits_, dy_);
        return;
    }
    lowLib.WriteBit(vertical_);
    lowLib.WriteSBits(bits_, vertical_ ? dy_ : dx_);
}

std::unique_ptr<TSWFShapeChange> TSWFShapeChange::MoveTo(int32_t x, int32_t y) {
    auto change = std::make_unique<TSWFShapeChange>();
    change->stateMoveTo = true;
    change->moveX = x;
    change->moveY = y;
    change->MoveBits();  // throws here, before any of the tag is written
    return change;
}

// Both coordinates share one width, that of the wider, and its field has 5 bits.
int TSWFShapeChange::MoveBits() const {
    return TSWFLowLib::FittingWidth(TSWFLowLib::MaxBitWidth({moveX, moveY}, true), 5);
}

// The flags and their values come in different orders, both fixed by the format: line, fill 1,
// fill 0, move for the flags; move, fill 0, fill 1, line for the values.
void TSWFShapeChange::Write(TSWFLowLib& lowLib) const {
    lowLib.WriteBit(false);  // not an edge
    lowLib.WriteBit(stateNewStyles);
    lowLib.WriteBit(stateLineStyle);
    lowLib.WriteBit(stateFillStyle1);
    lowLib.WriteBit(stateFillStyle0);
    lowLib.WriteBit(stateMoveTo);
    if (stateMoveTo) {
        const int bits = MoveBits();
        lowLib.WriteUBits(5, static_cast<uint32_t>(bits));
        lowLib.WriteSBits(bits, moveX);
        lowLib.WriteSBits(bits, moveY);
    }
    if (stateFillStyle0)
        lowLib.WriteUBits(lowLib.FillBits(), static_cast<uint32_t>(fillStyle0));
    if (stateFillStyle1)
        lowLib.WriteUBits(lowLib.FillBits(), static_cast<uint32_t>(fillStyle1));
    if (stateLineStyle)
        lowLib.WriteUBits(lowLib.LineBits(), static_cast<uint32_t>(lineStyle));
}

void TSWFShapeEnd::Write(TSWFLowLib& lowLib) const {
    // A style change with no flag set would look the same, which is why this pattern can mark the
    // end.
    lowLib.WriteUBits(6, 0);
    lowLib.FlushBits();
}

void TShapeArray::AddEdge(int32_t dx, int32_t dy) {
    const int64_t longest = std::max(std::llabs(dx), std::llabs(dy));
    // Rounds up: 80000 twips give (80000 + 65534) / 65535 = 2 parts of 40000. A zero-length line
    // still makes one edge.
    const int64_t parts =
        std::max<int64_t>(1, (longest + TSWFEdge::kMaxDelta - 1) / TSWFEdge::kMaxDelta);
    // Part i ends at (i + 1) / parts of the line, so that the parts add up to
    // it exactly.
    for (int64_t i = 0; i < parts; ++i) {
        const auto part = [&](int32_t d) {
            // i is 64 bits wide, so the products cannot overflow. For -70001 in two parts this
            // gives -35000 and -35001.
            return static_cast<int32_t>(d * (i + 1) / parts - d * i / parts);
        };
        Add(std::make_unique<TSWFEdge>(part(dx), part(dy)));
    }
}

void TShapeArray::AddPoints(std::span<const TOutlinePoint> points, double scale) {
    for (const TOutlinePoint& p : points) {
        // Compared before scaling, so the marker is recognised at any scale.
        if (p.dx == kPenUp.dx && p.dy == kPenUp.dy) {
            auto change = TSWFShapeChange::MoveTo(penUpX * kTwipsPerPixel, penUpY * kTwipsPerPixel);
            change->SetFillStyle0(fillIndex);
            change->SetLineStyle(lineIndex);
            Add(std::move(change));
            continue;
        }
        // Casting truncates toward zero.
        AddEdge(static_cast<int32_t>(p.dx * scale), static_cast<int32_t>(p.dy * scale));
    }
}

void TShapeArray::Write(TSWFLowLib& lowLib) const {
    for (const auto& record : records_)
        record->Write(lowLib);
}

}  // namespace vidlomar
