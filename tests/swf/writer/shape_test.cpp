/*
 * Checks the shape writer from single bit records up to whole tags. Records go straight into a
 * TSWFLowLib and its open tag is compared byte for byte; whole shapes go through TSWFShape in the
 * order bounds, header, drawing, finish, and the closed tag is read from the body. Other tests
 * look at object state instead: bounds, style colours, the record list and the outline tables that
 * cursors are drawn from. Lengths in the output are twips, 20 to a pixel.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "swf/writer/swf_test_bytes.h"
#include "writer/swf_cursor_outlines.h"
#include "writer/swf_errors.h"
#include "writer/swf_lib.h"
#include "writer/swf_low_lib.h"
#include "writer/swf_shape.h"
#include "writer/swf_shape_records.h"

namespace vidlomar {
namespace {

using testing::Bits;
using testing::BodyBytes;
using testing::Bytes;
using testing::Hex;
using testing::Join;
using testing::TagBytes;

// An edge is 11, a 4-bit field with the bit width less 2, then a flag for a general edge. (-65,
// 65) needs 8 signed bits, so that field is 6 (0110) and both deltas follow. A straight edge
// stores a flag, 1 for vertical, and one delta. In a style change the flags after the leading 0
// are new styles, line, fill 1, fill 0 and move; the move comes first among the values.
TEST(SwfShapeRecords, RecordBits) {
    struct Row {
        const char* name;
        std::function<void(TSWFLowLib&)> write;
        Bytes expected;
    };
    const Row rows[] = {
        {"edge of length 0 is a vertical edge of 2 bits",
         [](TSWFLowLib& l) { TSWFEdge(0, 0).Write(l); }, Bits("11 0000 0 1 00")},
        {"horizontal edge", [](TSWFLowLib& l) { TSWFEdge(3, 0).Write(l); },
         Bits("11 0001 0 0 011")},
        {"vertical edge upwards", [](TSWFLowLib& l) { TSWFEdge(0, -3).Write(l); },
         Bits("11 0001 0 1 101")},
        {"general edge", [](TSWFLowLib& l) { TSWFEdge(-65, 65).Write(l); },
         Bits("11 0110 1 10111111 01000001")},
        {"smallest general edge", [](TSWFLowLib& l) { TSWFEdge(1, 1).Write(l); },
         Bits("11 0000 1 01 01")},
        {"style change with move, fill 0 and line",
         [](TSWFLowLib& l) {
             // The index widths have to be set before Write, which takes them from the writer: one
             // bit each for fill and line here.
             l.SetStyleBits(1, 1);
             auto change = TSWFShapeChange::MoveTo(20, 20);
             change->SetFillStyle0(1);
             change->SetLineStyle(1);
             change->Write(l);
         },
         Bits("0 0 1 0 1 1 00110 010100 010100 1 1")},
        {"style change without a move uses the fill index width",
         [](TSWFLowLib& l) {
             l.SetStyleBits(2, 0);
             TSWFShapeChange change;
             change.SetFillStyle1(2);
             change.Write(l);
         },
         Bits("0 0 0 1 0 0 10")},
        {"end record", [](TSWFLowLib& l) { TSWFShapeEnd().Write(l); }, {0x00}},
    };
    for (const Row& r : rows) {
        TSWFLowLib low;
        r.write(low);
        // Records can end in mid-byte, so the last byte is padded out before the open tag is
        // compared.
        low.FlushBits();
        EXPECT_EQ(Hex(TagBytes(low)), Hex(r.expected)) << r.name;
    }
}

// An edge's length field holds 17 signed bits; a longer line becomes equal
// parts in a row that add up to it exactly.
TEST(SwfShapeRecords, LongLinesBecomeSeveralEdges) {
    struct Row {
        int32_t dx;
        int32_t dy;
        std::vector<std::pair<int32_t, int32_t>> edges;
    };
    // Seventeen signed bits reach from -65536 to 65535, so 65535 stays whole and 65536 splits.
    // 131071 needs three parts, because one of two halves would be 65536. The rounding remainder
    // lands in the last part: -21 gives -10, then -11.
    const Row rows[] = {
        {65535, 0, {{65535, 0}}},
        {-65535, 0, {{-65535, 0}}},
        {65536, 0, {{32768, 0}, {32768, 0}}},
        {-76800, 0, {{-38400, 0}, {-38400, 0}}},  // 3840 pixels
        {0, 131071, {{0, 43690}, {0, 43690}, {0, 43691}}},
        {70000, -21, {{35000, -10}, {35000, -11}}},
    };
    for (const Row& r : rows) {
        TShapeArray records;
        records.AddEdge(r.dx, r.dy);
        std::vector<std::pair<int32_t, int32_t>> edges;
        for (size_t i = 0; i < records.size(); ++i) {
            const auto& edge = dynamic_cast<const TSWFEdge&>(records[i]);
            EXPECT_LE(edge.Bits(), 17);
            edges.emplace_back(edge.Dx(), edge.Dy());
        }
        EXPECT_EQ(edges, r.edges) << r.dx << "," << r.dy;
    }
}

TEST(SwfShape, WholeShapeTags) {
    struct Row {
        const char* name;
        std::function<void(TSWFLowLib&)> write;
        Bytes expected;
    };
    // The first two bytes are the tag header, low byte first: 0x0828 is code 32 with length 40.
    // Then come the id, the bounds as xMin, xMax, yMin, yMax, the fill and line styles, the two
    // index widths and the records. Colours are passed with red in the low byte, so 0x0000FF is
    // written FF 00 00.
    const Row rows[] = {
        {"filled and outlined rectangle",
         [](TSWFLowLib& l) {
             TSWFShape shape(l);
             shape.SetBounds(10, 20, 100, 50);
             shape.WriteHeader();
             // The path starts at the top right, (2180, 400), and runs down 980, left 1980, up 980
             // and right 1980 twips: one pixel less than 100 by 50.
             shape.DrawRect(0x0000FF, 0xFF0000, 1, 50, 100);
             shape.Finish();
         },
         Join({{0x28, 0x08, 0x01, 0x00},
               Bits("01101 0000011001000 0100010000100 0000110010000 0010101100100"),
               {0x01, 0x00, 0xFF, 0x00, 0x00, 0x7F},
               {0x01, 0x14, 0x00, 0x00, 0x00, 0xFF, 0xFF},
               Bits("0001 0001 "
                    "001101 01101 0100010000100 0000110010000 1 1 "
                    "11 1001 0 1 01111010100 "
                    "11 1010 0 0 100001000100 "
                    "11 1001 0 1 10000101100 "
                    "11 1010 0 0 011110111100 "
                    "000000")})},
        {"one-pixel rectangle in RGB",
         [](TSWFLowLib& l) {
             TSWFShape shape(l);
             // Without alpha the tag code is 2 instead of 32 and colours take three bytes, so
             // neither opacity reaches the output. One pixel less one also leaves four edges of
             // length 0.
             shape.useAlpha = false;
             shape.SetBounds(0, 0, 1, 1);
             shape.WriteHeader();
             shape.DrawRect(0x123456, 0x000000, 0, 100, -30);
             shape.Finish();
         },
         Join({{0x98, 0x00, 0x01, 0x00},
               Bits("00001 0 0 0 0"),
               {0x01, 0x00, 0x56, 0x34, 0x12},
               {0x01, 0x00, 0x00, 0x00, 0x00, 0x00},
               Bits("0001 0001 001101 00001 0 0 1 1 "
                    "11 0000 0 1 00 11 0000 0 1 00 11 0000 0 1 00 11 0000 0 1 00 "
                    "000000")})},
        {"bitmap rectangle",
         [](TSWFLowLib& l) {
             TSWFShape shape(l);
             shape.SetBounds(1, 1, 100, 50);
             shape.WriteHeader();
             // The fill is bitmap 7 scaled by 20 in 16.16 fixed point, so one bitmap pixel covers
             // 20 twips. With no line style the line index width is 0 and the style change carries
             // a fill index alone. The edges are the full 2000 by 1000 twips, unlike those of
             // DrawRect.
             shape.DrawBitmapRect(7);
             shape.Finish();
         },
         Join(
             {{0x27, 0x08, 0x01, 0x00},
              Bits("01100 000000010100 011111010000 000000010100 001111101000"),
              {0x01, 0x41, 0x07, 0x00},
              Bits("1 10110 0101000000000000000000 0101000000000000000000 0 00111 0101000 0101000"),
              {0x00},
              Bits("0001 0000 "
                   "000101 01100 011111111000 010000010000 1 "
                   "11 1010 0 0 100000110000 "
                   "11 1001 0 1 10000011000 "
                   "11 1010 0 0 011111010000 "
                   "11 1001 0 1 01111101000 "
                   "000000")})},
        {"large standard arrow",
         [](TSWFLowLib& l) {
             TSWFShape shape(l);
             // The large size multiplies by 1.5: 16 pixels become 24, so the far bound is (24 - 1)
             // * 20 = 460. The outline's steps grow as well; the first edge, 300 by 300 twips, is
             // 10 by 10 pixels unscaled.
             const int id = shape.SetCursorBounds(0, 0, 16, 16, true);
             shape.WriteHeader();
             shape.DrawCursorShape(id, 0);
             shape.Finish();
         },
         Join({{0x2E, 0x08, 0x01, 0x00},
               Bits("01010 0000000000 0111001100 0000000000 0111001100"),
               {0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF},
               {0x01, 0x14, 0x00, 0x00, 0x00, 0x00, 0xFF},
               Bits("0001 0001 "
                    "001011 00110 010100 010100 1 1 "
                    "11 1000 1 0100101100 0100101100 "
                    "11 0110 0 0 10001000 "
                    "11 0111 1 001011010 011010010 "
                    "11 0101 1 1000100 0011110 "
                    "11 0111 1 110001000 100101110 "
                    "11 0110 1 10100110 01011010 "
                    "11 1000 0 1 1001011100 "
                    "000000")})},
        {"click mark",
         [](TSWFLowLib& l) {
             TSWFShape shape(l);
             const int id = shape.SetBounds(0, 0, 10, 10);
             shape.WriteHeader();
             // A diamond starting at (100, 20), with four diagonal edges of 65 twips each way. The
             // caller gives the colour but not the opacities: alpha is 0x66 for the fill and 0x33
             // for the line.
             shape.DrawClickMark(id, 0xFF8000);
             shape.Finish();
         },
         Join({{0x26, 0x08, 0x01, 0x00},
               Bits("01001 000000000 010110100 000000000 010110100"),
               {0x01, 0x00, 0x00, 0x80, 0xFF, 0x66},
               {0x01, 0x28, 0x00, 0x00, 0x80, 0xFF, 0x33},
               Bits("0001 0001 "
                    "001011 01000 01100100 00010100 1 1 "
                    "11 0110 1 01000001 01000001 "
                    "11 0110 1 10111111 01000001 "
                    "11 0110 1 10111111 10111111 "
                    "11 0110 1 01000001 10111111 "
                    "000000")})},
    };
    for (const Row& r : rows) {
        TSWFLowLib low;
        r.write(low);
        EXPECT_EQ(Hex(BodyBytes(low)), Hex(r.expected)) << r.name;
    }
}

TEST(SwfShape, BoundsOriginAndSize) {
    TSWFLowLib low;
    low.NextCharacterId();
    TSWFShape shape(low);
    EXPECT_EQ(shape.SetBounds(10, 20, 100, 50), 2);
    EXPECT_EQ(shape.Bounds().xMin, Twips(200));
    EXPECT_EQ(shape.Bounds().yMin, Twips(400));
    // The far bounds stop one pixel short, (10 + 100 - 1) * 20 = 2180, while Width and Height keep
    // the full size.
    EXPECT_EQ(shape.Bounds().xMax, Twips(2180));
    EXPECT_EQ(shape.Bounds().yMax, Twips(1380));
    EXPECT_EQ(shape.OriginX(), Twips(200));
    EXPECT_EQ(shape.OriginY(), Twips(400));
    EXPECT_EQ(shape.Width(), Twips(2000));
    EXPECT_EQ(shape.Height(), Twips(1000));

    TSWFShape cursor(low);
    cursor.SetCursorBounds(2, 3, 15, 21, true);  // 22.5 x 31.5 truncate
    EXPECT_EQ(cursor.Bounds().xMax, Twips((2 + 22 - 1) * 20));
    EXPECT_EQ(cursor.Bounds().yMax, Twips((3 + 31 - 1) * 20));
    EXPECT_DOUBLE_EQ(cursor.Scale(), 1.5);
}

TEST(SwfShape, OpacityBecomesAlpha) {
    struct Row {
        int fillOpacity;
        int lineOpacity;
        uint8_t fillAlpha;
        uint8_t lineAlpha;
    };
    // Alpha is 255 * opacity / 100 with the fraction dropped: 50 gives 127 and 1 gives 2. A
    // negative opacity counts as 0.
    const Row rows[] = {{50, 100, 127, 255}, {100, -30, 255, 0}, {0, 1, 0, 2}};
    for (const Row& r : rows) {
        TSWFLowLib low;
        TSWFShape shape(low);
        shape.SetBounds(0, 0, 4, 4);
        shape.WriteHeader();
        shape.DrawRect(0x010203, 0x040506, 2, r.fillOpacity, r.lineOpacity);
        // Alpha sits in the top byte. It is widened to uint32_t first because 255 shifted by 24
        // does not fit a signed int.
        EXPECT_EQ(shape.Fills()[0].color, (0x010203u | uint32_t{r.fillAlpha} << 24))
            << r.fillOpacity;
        EXPECT_EQ(shape.Lines()[0].color, (0x040506u | uint32_t{r.lineAlpha} << 24))
            << r.lineOpacity;
        EXPECT_EQ(shape.Lines()[0].width, 40);
    }
}

TEST(SwfShape, EveryPointerOutlineClosesItsSubPaths) {
    for (int kind = 0; kind < kCursorKinds; ++kind) {
        int32_t x = 0;
        int32_t y = 0;
        int subPaths = 1;
        for (const TOutlinePoint& p : CursorOutline(kind).points) {
            // The pen-up marker shares the list with real steps, so it must be kept out of the
            // sums. Steps are relative, and a sub-path is closed when they add up to zero on both
            // axes; the sums then restart for the next one.
            if (p.dx == kPenUp.dx && p.dy == kPenUp.dy) {
                EXPECT_EQ(x, 0) << "kind " << kind << ", sub-path " << subPaths;
                EXPECT_EQ(y, 0) << "kind " << kind << ", sub-path " << subPaths;
                x = y = 0;
                ++subPaths;
                continue;
            }
            x += p.dx;
            y += p.dy;
        }
        // No pen-up follows the last sub-path, so it is checked after the loop.
        EXPECT_EQ(x, 0) << "kind " << kind;
        EXPECT_EQ(y, 0) << "kind " << kind;
        EXPECT_EQ(subPaths, kind == 6 ? 2 : 1) << "kind " << kind;
    }
    EXPECT_THROW(CursorOutline(11), TSwfArgumentError);
    EXPECT_THROW(CursorOutline(-1), TSwfArgumentError);
}

TEST(SwfShape, PenUpMovesToItsUnscaledPoint) {
    TSWFLowLib low;
    TSWFShape shape(low);
    const int id = shape.SetCursorBounds(0, 0, 16, 24, true);
    shape.WriteHeader();
    shape.DrawCursorShape(id, 6);
    // Start, seven edges, then the pen-up.
    const auto* penUp = dynamic_cast<const TSWFShapeChange*>(&shape.Records()[8]);
    ASSERT_NE(penUp, nullptr);
    EXPECT_TRUE(penUp->stateMoveTo);
    EXPECT_EQ(penUp->moveX, 20);
    EXPECT_EQ(penUp->moveY, 20);
    // The pen-up selects fill 0 and the line again along with its move, and leaves fill 1 out of
    // the record.
    EXPECT_TRUE(penUp->stateFillStyle0);
    EXPECT_EQ(penUp->fillStyle0, 1);
    EXPECT_FALSE(penUp->stateFillStyle1);
    EXPECT_TRUE(penUp->stateLineStyle);
    EXPECT_EQ(penUp->lineStyle, 1);
    const auto* start = dynamic_cast<const TSWFShapeChange*>(&shape.Records()[0]);
    ASSERT_NE(start, nullptr);
    // (5, 14) pixels at 1.5 truncate to (7, 21).
    EXPECT_EQ(start->moveX, 140);
    EXPECT_EQ(start->moveY, 420);
}

TEST(SwfShape, GradientFillsAreRefused) {
    // A try block is used because the message is compared as well as the exception type; reaching
    // the line after Write is itself a failure.
    for (const uint8_t type : {TFillStyle::kLinearGradient, TFillStyle::kRadialGradient}) {
        TSWFLowLib low;
        TFillStyle style;
        style.fillType = type;
        try {
            style.Write(low);
            ADD_FAILURE() << "gradient written";
        } catch (const TSwfUnsupportedError& e) {
            EXPECT_STREQ(e.what(), "Gradient write Not implemented");
        }
    }
}

}  // namespace
}  // namespace vidlomar
