#pragma once
// Shape records: style changes, straight edges and the end record, and the
// list a shape collects them in. Coordinates are twips.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "writer/swf_low_lib.h"

namespace vidlomar {

class TSWFBaseShape {
  public:
    virtual ~TSWFBaseShape() = default;
    // Writes the record's bits; fill and line index widths come from
    // lowLib.fillBits() and lowLib.lineBits().
    virtual void Write(TSWFLowLib& lowLib) const = 0;
};

// A straight edge by (dx, dy).
class TSWFEdge : public TSWFBaseShape {
  public:
    // The record's 4-bit length holds at most 17 signed bits: |dx| and |dy|
    // up to kMaxDelta. Throws TSwfLimitError for a longer edge (see
    // TShapeArray::AddEdge).
    static constexpr int32_t kMaxDelta = 65535;
    TSWFEdge(int32_t dx, int32_t dy);
    void Write(TSWFLowLib& lowLib) const override;

    int32_t Dx() const { return dx_; }
    int32_t Dy() const { return dy_; }
    bool General() const { return general_; }
    bool Vertical() const { return vertical_; }
    int Bits() const { return bits_; }

  private:
    int32_t dx_;
    int32_t dy_;
    bool general_;
    bool vertical_;
    int bits_;
};

// A style change record. New styles are never written.
class TSWFShapeChange : public TSWFBaseShape {
  public:
    // Moves to the absolute position (x, y) and selects nothing yet. Throws
    // TSwfLimitError for a position wider than 31 bits.
    static std::unique_ptr<TSWFShapeChange> MoveTo(int32_t x, int32_t y);
    void Write(TSWFLowLib& lowLib) const override;

    void SetFillStyle0(int index) {
        stateFillStyle0 = true;
        fillStyle0 = index;
    }
    void SetFillStyle1(int index) {
        stateFillStyle1 = true;
        fillStyle1 = index;
    }
    void SetLineStyle(int index) {
        stateLineStyle = true;
        lineStyle = index;
    }
    int MoveBits() const;

    bool stateNewStyles = false;
    bool stateLineStyle = false;
    bool stateFillStyle1 = false;
    bool stateFillStyle0 = false;
    bool stateMoveTo = false;
    int32_t moveX = 0;
    int32_t moveY = 0;
    int fillStyle0 = 0;
    int fillStyle1 = 0;
    int lineStyle = 0;
};

class TSWFShapeEnd : public TSWFBaseShape {
  public:
    // Six zero bits, then the pending bits are flushed.
    void Write(TSWFLowLib& lowLib) const override;
};

// A point of an outline, relative to the previous one, in twips.
struct TOutlinePoint {
    int32_t dx;
    int32_t dy;
};
// In an outline, lifts the pen and moves to (penUpX, penUpY).
inline constexpr TOutlinePoint kPenUp{-999, -999};

class TShapeArray {
  public:
    void Add(std::unique_ptr<TSWFBaseShape> record) { records_.push_back(std::move(record)); }
    // A straight line by (dx, dy) twips: one edge, or as many equal parts in
    // a row as keep each within TSWFEdge::kMaxDelta (a side of a picture
    // wider or taller than 3276 pixels).
    void AddEdge(int32_t dx, int32_t dy);
    // An edge per point, scaled and truncated toward zero; a kPenUp point adds
    // a style change to (penUpX, penUpY) pixels that selects fill style 0
    // fillIndex and line style lineIndex.
    void AddPoints(std::span<const TOutlinePoint> points, double scale);
    void Write(TSWFLowLib& lowLib) const;

    size_t size() const { return records_.size(); }
    const TSWFBaseShape& operator[](size_t i) const { return *records_[i]; }

    int fillIndex = 0;
    int lineIndex = 0;
    int penUpX = 0;
    int penUpY = 0;

  private:
    std::vector<std::unique_ptr<TSWFBaseShape>> records_;
};

}  // namespace vidlomar
