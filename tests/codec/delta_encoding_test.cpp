#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/gfx_lib.h"
#include "gfx_test_support.h"

namespace vidlomar {
namespace {

using namespace gfx_options;
using test::kBlack;
using test::kGreen;
using test::kRed;
using test::kWhite;

// A frame of white, red and black, encoded with quantize-and-keep, so that
// later frames can be deltas against it.
class DeltaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base_ = test::Solid(40, 12, kWhite);
        test::SetPixel(base_, 1, 1, kRed);
        test::SetPixel(base_, 2, 1, kBlack);
        gfx_.EncodeBitmap(base_, kQuantize | kKeepImage, false, false);
    }

    std::vector<uint8_t> Delta(const TBitmap& b, uint32_t extra = kNoColorTable) {
        return gfx_.EncodeBitmap(b, kDelta | extra, false, false);
    }

    TBitmap base_;
    TGFXLib gfx_;
};

TEST_F(DeltaTest, IdenticalFrameCoversEverythingWithIndex255) {
    const std::vector<uint8_t> out = Delta(base_);
    EXPECT_EQ(gfx_.ChangedRect(), (TGfxRect{0, 0, 39, 11}));
    EXPECT_EQ(gfx_.PaddedWidth(), 64);
    ASSERT_EQ(out.size(), 64u * 12);
    for (int y = 0; y < 12; ++y) {
        EXPECT_TRUE(std::all_of(out.begin() + y * 64, out.begin() + y * 64 + 40,
                                [](uint8_t v) { return v == 255; }));
        EXPECT_TRUE(std::all_of(out.begin() + y * 64 + 40, out.begin() + y * 64 + 64,
                                [](uint8_t v) { return v == 0; }));
    }
    EXPECT_FALSE(gfx_.PoorMatch());
}

TEST_F(DeltaTest, BoxHoldsTheChangedPixelsOnly) {
    TBitmap next = base_;
    test::SetPixel(next, 5, 3, kRed);
    test::SetPixel(next, 20, 7, kBlack);
    test::SetPixel(next, 30, 9, {254, 254, 254});  // another colour, same index: no change
    const uint8_t red = gfx_.IndexOf(kRed), black = gfx_.IndexOf(kBlack);
    const std::vector<uint8_t> out = Delta(next);
    EXPECT_EQ(gfx_.ChangedRect(), (TGfxRect{5, 3, 20, 7}));
    EXPECT_EQ(gfx_.PaddedWidth(), 32);
    ASSERT_EQ(out.size(), 32u * 5);
    std::vector<uint8_t> expected(32 * 5, 255);
    for (int y = 0; y < 5; ++y) {
        std::fill(expected.begin() + y * 32 + 16, expected.begin() + y * 32 + 32, 0);
    }
    expected[0] = red;
    expected[4 * 32 + 15] = black;
    EXPECT_EQ(out, expected);
    EXPECT_EQ(gfx_.KeptImage()->Row(3)[5], red);
    EXPECT_EQ(gfx_.KeptImage()->Row(7)[20], black);

    // Against the updated kept image the same frame has no change left.
    Delta(next);
    EXPECT_EQ(gfx_.ChangedRect(), (TGfxRect{0, 0, 39, 11}));
}

// Runs of one colour painted over the base frame, and the box they change.
struct TSegment {
    int x, y, length;
    TRgb colour;
};
struct BoxCase {
    const char* name;
    std::vector<TSegment> painted;
    TGfxRect box;
};

class DeltaBoxTest : public DeltaTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(DeltaBoxTest, HoldsEveryPixelWhoseIndexChanged) {
    TBitmap next = base_;
    for (const TSegment& s : GetParam().painted) {
        for (int x = s.x; x < s.x + s.length; ++x) {
            test::SetPixel(next, x, s.y, s.colour);
        }
    }
    Delta(next);
    EXPECT_EQ(gfx_.ChangedRect(), GetParam().box);
}

INSTANTIATE_TEST_SUITE_P(
    Delta, DeltaBoxTest,
    ::testing::Values(
        // A run that starts inside the box of the rows above and ends beyond it.
        BoxCase{"RunFromInsideTheBoxToBeyond",
                {{2, 3, 1, kBlack}, {0, 5, 1, kRed}, {1, 5, 9, kBlack}},
                {0, 3, 9, 5}},
        // One white run over the kept red and black pixels of row 1.
        BoxCase{"ChangeInsideOneRun", {{0, 1, 40, kWhite}}, {1, 1, 2, 1}},
        BoxCase{"LastPixel", {{39, 11, 1, kRed}}, {39, 11, 39, 11}},
        BoxCase{"WholeRows", {{0, 4, 40, kBlack}, {0, 6, 40, kRed}}, {0, 4, 39, 6}},
        BoxCase{"LeftEdgeBelowRightEdge", {{30, 2, 3, kRed}, {0, 8, 2, kBlack}}, {0, 2, 32, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeltaTest, AlphaTableShowsOnlyTheChangedPixels) {
    TBitmap next = base_;
    test::SetPixel(next, 10, 4, kBlack);
    test::SetPixel(next, 11, 4, kWhite);
    const std::vector<uint8_t> out = Delta(next, kAlphaTable);
    ASSERT_EQ(out.size(), 1024u + 32);
    EXPECT_EQ(out[255 * 4 + 3], 0);
    EXPECT_EQ(out[1024], gfx_.IndexOf(kBlack));
    EXPECT_EQ(gfx_.ChangedRect(), (TGfxRect{10, 4, 10, 4}));
}

TEST_F(DeltaTest, LargerBitmapIsComparedOverTheCommonAreaOnly) {
    TBitmap bigger = test::Solid(50, 20, kWhite);
    test::SetPixel(bigger, 1, 1, kRed);
    test::SetPixel(bigger, 2, 1, kBlack);
    test::SetPixel(bigger, 45, 15, kRed);  // outside the kept image
    const std::vector<uint8_t> out = Delta(bigger);
    EXPECT_EQ(gfx_.ChangedRect(), (TGfxRect{0, 0, 39, 11}));
    EXPECT_EQ(out.size(), 64u * 12);
    EXPECT_EQ(gfx_.KeptImage()->width, 40);
}

TEST_F(DeltaTest, QuantizingAgainKeepsTheKeptIndices) {
    // A new palette without keeping: the kept indices stay as they were, and
    // the next delta compares the new lookups with them.
    TBitmap other = test::Solid(8, 8, kGreen);
    test::SetPixel(other, 0, 0, kWhite);
    gfx_.EncodeBitmap(other, kQuantize, false, false);
    const TIndexImage kept = *gfx_.KeptImage();
    const std::vector<uint8_t> out = Delta(base_);
    // White, red and black now have other indices than before.
    for (int y = gfx_.ChangedRect().top; y <= gfx_.ChangedRect().bottom; ++y) {
        for (int x = gfx_.ChangedRect().left; x <= gfx_.ChangedRect().right; ++x) {
            const int written = out[(y - gfx_.ChangedRect().top) * gfx_.PaddedWidth() + x -
                                    gfx_.ChangedRect().left];
            const int now = gfx_.KeptImage()->Row(y)[x];
            EXPECT_EQ(written, kept.Row(y)[x] == now ? 255 : now);
        }
    }
}

struct PoorCase {
    const char* name;
    std::vector<std::pair<int, int>> redPixels;
    bool poor;
};

class PoorMatchCases : public ::testing::TestWithParam<PoorCase> {};

TEST_P(PoorMatchCases, CountsPoorLookupsAgainstFivePercent) {
    // Palette: white at 0, black everywhere else. Red is 255 from black: a
    // poor match. Black corners make the box 21 × 21, so the limit is
    // 0.05 × 20 × 20 = 20 poor lookups.
    TGFXLib gfx;
    const TBitmap white = test::Solid(21, 21, kWhite);
    gfx.EncodeBitmap(white, kQuantize | kKeepImage, false, false);
    TBitmap next = white;
    test::SetPixel(next, 0, 0, kBlack);
    test::SetPixel(next, 20, 20, kBlack);
    for (const auto& [x, y] : GetParam().redPixels) {
        test::SetPixel(next, x, y, kRed);
    }
    gfx.EncodeBitmap(next, kDelta | kAlphaTable, false, false);
    ASSERT_EQ(gfx.ChangedRect(), (TGfxRect{0, 0, 20, 20}));
    EXPECT_EQ(gfx.PoorMatch(), GetParam().poor);
}

std::vector<std::pair<int, int>> Spread(int count) {
    std::vector<std::pair<int, int>> pixels;
    for (int i = 0; i < count; ++i) {
        pixels.emplace_back(i % 10 * 2, 2 + i / 10 * 2);  // white between them
    }
    return pixels;
}

std::vector<std::pair<int, int>> Run(int count) {
    std::vector<std::pair<int, int>> pixels = Spread(15);
    for (int i = 0; i < count; ++i) {
        pixels.emplace_back(i, 15);  // one lookup, every pixel counted
    }
    return pixels;
}

INSTANTIATE_TEST_SUITE_P(Delta, PoorMatchCases,
                         ::testing::Values(PoorCase{"TwentyIsNotTooMany", Spread(20), false},
                                           PoorCase{"TwentyOneIsTooMany", Spread(21), true},
                                           PoorCase{"ARunOfEqualColoursCountsEveryPixel", Run(6),
                                                    true},
                                           PoorCase{"ARunAtTheLimit", Run(5), false},
                                           // A colour met before the box (the lookup's
                                           // cache) counts as well.
                                           PoorCase{"CachedColourCountsToo",
                                                    [] {
                                                        auto p = Spread(19);
                                                        p.emplace_back(0, 0);
                                                        p.emplace_back(20, 20);
                                                        return p;
                                                    }(),
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A compressed delta may be made over the kept indices; it must hold the
// bytes of the uncompressed one and leave the same kept image behind.
struct CompressedCase {
    const char* name;
    uint32_t table;  // kAlphaTable, or kNoColorTable
    std::vector<TSegment> painted;
};

class CompressedDeltaTest : public ::testing::TestWithParam<CompressedCase> {};

TEST_P(CompressedDeltaTest, InflatesToTheUncompressedDelta) {
    // Wide and tall enough that a 1024-byte table fits before a box lower down.
    TBitmap base = test::Solid(96, 40, kWhite);
    for (int x = 0; x < 96; x += 3) {
        test::SetPixel(base, x, 30, kRed);
    }
    TBitmap next = base;
    for (const TSegment& s : GetParam().painted) {
        for (int x = s.x; x < s.x + s.length; ++x) {
            test::SetPixel(next, x, s.y, s.colour);
        }
    }
    TGFXLib plain, packed;
    plain.EncodeBitmap(base, kQuantize | kKeepImage, false, false);
    packed.EncodeBitmap(base, kQuantize | kKeepImage, false, true);
    // Twice: the second delta is made against the kept image the first left.
    for (const TBitmap* frame : {&next, &base}) {
        const std::vector<uint8_t> expected =
            plain.EncodeBitmap(*frame, kDelta | GetParam().table, false, false);
        std::vector<uint8_t> stream =
            packed.EncodeBitmap(*frame, kDelta | GetParam().table, false, true);
        std::vector<uint8_t> inflated;
        TGFXLib::Inflate(stream, inflated);
        EXPECT_EQ(inflated, expected);
        EXPECT_EQ(packed.ChangedRect(), plain.ChangedRect());
        EXPECT_EQ(packed.PaddedWidth(), plain.PaddedWidth());
        EXPECT_EQ(packed.KeptImage()->indices, plain.KeptImage()->indices);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Delta, CompressedDeltaTest,
    ::testing::Values(
        CompressedCase{"NarrowBoxLowDown", kAlphaTable, {{10, 20, 30, kBlack}, {12, 27, 5, kRed}}},
        CompressedCase{"NarrowBoxAtTheTopLeft", kAlphaTable, {{0, 0, 8, kBlack}, {3, 2, 4, kRed}}},
        CompressedCase{
            "NarrowBoxAtTheBottomRight", kAlphaTable, {{60, 38, 36, kBlack}, {90, 39, 6, kRed}}},
        CompressedCase{
            "NarrowBoxWithoutTable", kNoColorTable, {{1, 0, 3, kBlack}, {2, 5, 7, kRed}}},
        CompressedCase{"WholeRows", kAlphaTable, {{0, 21, 96, kBlack}, {0, 23, 96, kRed}}},
        CompressedCase{"WholeFrame", kAlphaTable, {{0, 0, 96, kBlack}, {0, 39, 96, kRed}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeltaWithoutKeptImageTest, EncodesNothing) {
    TGFXLib gfx;
    const std::vector<uint8_t> out =
        gfx.EncodeBitmap(test::Solid(5, 5, kRed), kDelta | kNoColorTable, false, false);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(gfx.ChangedRect().Width(), 0);
    EXPECT_FALSE(gfx.PoorMatch());
}

}  // namespace
}  // namespace vidlomar
