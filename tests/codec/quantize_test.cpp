#include "gfx/quantize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/gfx_lib.h"
#include "gfx_test_support.h"
#include "screen_generator.h"

namespace vidlomar {
namespace {

using test::Row;

// Position of a colour's cell in depth-first order of the tree: the child
// index at depth d is (red bit 7−d, green bit 7−d, blue bit 7−d), so the order
// is the interleaving of those bits.
uint32_t TreeOrder(TRgb c) {
    uint32_t key = 0;
    for (int bit = 7; bit >= 2; --bit) {
        key = key << 3 | ((c.red >> bit) & 1) << 2 | ((c.green >> bit) & 1) << 1 |
              ((c.blue >> bit) & 1);
    }
    return key;
}

TEST(QuantizeTest, OneEntryPerCellTruncatedAverageInTreeOrder) {
    // White comes first in memory but last in the tree; the cell of (8..11,
    // 20..23, 28..31) averages three pixels, the red one two.
    const TBitmap b = Row(
        {{255, 255, 255}, {200, 100, 50}, {8, 20, 28}, {203, 103, 51}, {9, 21, 29}, {11, 23, 31}});
    TPalette palette;
    palette.SetEntry(3, {1, 2, 3});
    TOctreeQuantizer q;
    ASSERT_EQ(q.Quantize(b, palette), 3);
    EXPECT_EQ(palette.Entry(0), (TRgb{9, 21, 29}));
    EXPECT_EQ(palette.Entry(1), (TRgb{201, 101, 50}));
    EXPECT_EQ(palette.Entry(2), (TRgb{255, 255, 255}));
    EXPECT_EQ(palette.Entry(3), (TRgb{1, 2, 3})) << "entries beyond the colours keep their values";
}

TEST(QuantizeTest, ReducesNewestDeepestNodesFirst) {
    // 255 colours, each in a depth-5 node of its own, one row. The 255th leaf
    // makes 255: depth-5 nodes are reduced newest first, each with one child,
    // which lowers nothing, until level 5 is empty. Then the newest depth-4
    // node, created by colour 222, merges 222, 223 and 254: 253 leaves.
    auto colour = [](int i) {
        return TRgb{static_cast<uint8_t>(i % 32 * 8), static_cast<uint8_t>(i / 32 * 8), 0};
    };
    TBitmap b(255, 1, 24);
    for (int i = 0; i < 255; ++i) {
        test::SetPixel(b, i, 0, colour(i));
    }
    std::vector<TRgb> expected;
    for (int i = 0; i < 255; ++i) {
        if (i == 223 || i == 254) {
            continue;
        }
        // (240 + 248 + 240) / 3, (48 + 48 + 56) / 3, truncated.
        expected.push_back(i == 222 ? TRgb{242, 50, 0} : colour(i));
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](TRgb a, TRgb b) { return TreeOrder(a) < TreeOrder(b); });

    TPalette palette;
    TOctreeQuantizer q;
    ASSERT_EQ(q.Quantize(b, palette), 253);
    for (int i = 0; i < 253; ++i) {
        EXPECT_EQ(palette.Entry(i), expected[i]) << "entry " << i;
    }
}

TEST(QuantizeTest, BottomRowIsVisitedFirst) {
    // The colours of the case above, 128..254 on the bottom row (254 twice)
    // and 0..127 on the top row. Visited bottom row first, the newest depth-4
    // node is the one colour 94 created, holding 94, 95, 126 and 127.
    auto colour = [](int i) {
        return TRgb{static_cast<uint8_t>(i % 32 * 8), static_cast<uint8_t>(i / 32 * 8), 0};
    };
    TBitmap b(128, 2, 24);
    for (int x = 0; x < 128; ++x) {
        test::SetPixel(b, x, 0, colour(x));
        test::SetPixel(b, x, 1, colour(std::min(128 + x, 254)));
    }
    TPalette palette;
    TOctreeQuantizer q;
    ASSERT_EQ(q.Quantize(b, palette), 252);
    const TRgb merged{244, 20, 0};  // (240 + 248 + 240 + 248) / 4, (16 + 16 + 24 + 24) / 4
    int found = 0;
    for (int i = 0; i < 252; ++i) {
        found += palette.Entry(i) == merged ? 1 : 0;
        EXPECT_NE(palette.Entry(i), colour(94));
        EXPECT_NE(palette.Entry(i), colour(127));
    }
    EXPECT_EQ(found, 1);
}

TEST(QuantizeTest, ScreenWithPhotoStaysWithin254Colours) {
    const TBitmap screen =
        screen::MakeScreen({.width = 640, .height = 400, .photo = true, .seed = 3});
    TPalette palette;
    for (int i = 0; i < 256; ++i) {
        palette.SetEntry(i, {7, 7, 7});
    }
    TOctreeQuantizer q;
    const int colours = q.Quantize(screen, palette);
    EXPECT_GT(colours, 200);
    EXPECT_LE(colours, 254);
    EXPECT_EQ(palette.Entry(254), (TRgb{7, 7, 7}));
    EXPECT_EQ(palette.Entry(255), (TRgb{7, 7, 7}));
    // The tables are cleaned up after use: the same picture again gives the
    // same palette.
    TPalette again = palette;
    q.Quantize(screen, again);
    EXPECT_EQ(again, palette);
}

TEST(QuantizeTest, EmptyBitmapLeavesPaletteAlone) {
    TPalette palette;
    palette.SetEntry(0, {9, 9, 9});
    TOctreeQuantizer q;
    EXPECT_EQ(q.Quantize(TBitmap(0, 0, 24), palette), 0);
    EXPECT_EQ(palette.Entry(0), (TRgb{9, 9, 9}));
}

}  // namespace
}  // namespace vidlomar
