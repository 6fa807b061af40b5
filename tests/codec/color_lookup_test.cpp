/*
 * Tests the search for the palette entry nearest to a colour, first on small hand-made palettes
 * and then against a plain reference search on random ones. Distance is the sum of the three
 * channel differences, and the lowest index wins a tie. A lookup remembers its answers until
 * SetPalette is called, so the tests ask twice for one colour and also change the palette in
 * between. The random test calls each search function directly as well as through the lookup,
 * because the lookup alone would not show which of them was wrong.
 */
#include "gfx/color_lookup.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "support/gfx_reference.h"

namespace vidlomar {
namespace {

// One row of the table. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct LookupCase {
    const char* name;
    std::vector<std::pair<int, TRgb>> entries;  // the rest of the palette is black
    TRgb colour;
    int expected;
    // True when even the nearest entry is more than 50 away.
    bool poor;
};

class ColorLookupCases : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ColorLookupCases, FindsTheEntry) {
    const LookupCase& c = GetParam();
    TPalette palette;
    for (const auto& [i, rgb] : c.entries) {
        palette.SetEntry(i, rgb);
    }
    TColorLookup lookup;
    lookup.SetPalette(palette);
    const uint8_t index = lookup.IndexOf(KeyOf(c.colour));
    EXPECT_EQ(index, c.expected);
    EXPECT_EQ(lookup.IsPoor(KeyOf(c.colour), index), c.poor);
    // Asked a second time without a new palette, so the answer must not depend on whether it was
    // searched for or remembered.
    EXPECT_EQ(lookup.IndexOf(KeyOf(c.colour)), c.expected) << "memoised answer";
}

const TRgb kGrey{100, 100, 100};

// In the sum case {60, 30, 30} is 40 from entry 2 but 70 from entry 1. Entry 255 is passed over
// even as an exact match, so entry 7 wins at distance 10. With no entries filled all are black and
// tie, giving index 0 at distance 264, which is poor.
INSTANTIATE_TEST_SUITE_P(
    Palette, ColorLookupCases,
    ::testing::Values(
        LookupCase{"FirstExactMatchAmongEqualEntries",
                   {{0, {1, 1, 1}}, {5, {10, 10, 10}}, {9, {10, 10, 10}}},
                   {10, 10, 10},
                   5,
                   false},
        LookupCase{"FirstOfEqualDistances",
                   {{0, {1, 1, 1}}, {5, {10, 10, 14}}, {9, {10, 10, 6}}},
                   {10, 10, 10},
                   5,
                   false},
        LookupCase{"SmallestSumOfChannelDistances",
                   {{0, {0, 0, 0}}, {1, {90, 10, 10}}, {2, {40, 40, 40}}},
                   {60, 30, 30},
                   2,
                   false},
        LookupCase{"EntryTwoFiftyFiveIsNeverTaken",
                   {{0, {50, 0, 0}}, {7, {190, 0, 0}}, {255, {200, 0, 0}}},
                   {200, 0, 0},
                   7,
                   false},
        LookupCase{
            "UnfilledEntriesAreBlackAndSearchedToo", {{0, {255, 255, 255}}}, {0, 0, 0}, 1, false},
        LookupCase{"AllEqualEntriesGiveZero", {}, {77, 88, 99}, 0, true},
        LookupCase{"DistanceFiftyIsNotPoor",
                   {{0, {255, 255, 255}}, {1, kGrey}},
                   {100, 100, 150},
                   1,
                   false},
        LookupCase{"DistanceFiftyOneIsPoor",
                   {{0, {255, 255, 255}}, {1, kGrey}},
                   {100, 100, 151},
                   1,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColorLookupTest, ForgetsAnswersWhenThePaletteChanges) {
    TPalette a, b;
    // The two palettes hold the same colours in swapped places, so an answer kept from the first
    // would be 0 where 1 is right.
    a.SetEntry(0, {255, 0, 0});
    a.SetEntry(1, {0, 0, 255});
    b.SetEntry(0, {0, 0, 255});
    b.SetEntry(1, {255, 0, 0});
    TColorLookup lookup;
    lookup.SetPalette(a);
    EXPECT_EQ(lookup.IndexOf(KeyOf({250, 0, 0})), 0);
    lookup.SetPalette(b);
    EXPECT_EQ(lookup.IndexOf(KeyOf({250, 0, 0})), 1);
}

// Every search path against the direct search: the byte-wide ones (16 and
// 32 entries a step, which give up at distance 255) and the exact one.
TEST(ColorLookupTest, EverySearchPathMatchesTheDirectSearch) {
    // The fixed seed gives the same palettes and colours on every run, so a failing round can be
    // repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 24; ++round) {
        TPalette palette;
        // Few distinct values make ties and exact matches common; a dark
        // palette leaves light colours 255 or more from every entry.
        const int spread = round % 3 == 0 ? 256 : round % 3 == 1 ? 8 : 2;
        // By round % 3 the channel values are 0 to 255, multiples of 32 up to 224, or just 0 and
        // 32. White is then at least 3 x 223 = 669 from every entry of the dark palette.
        for (auto& v : palette.bgr) {
            v = static_cast<uint8_t>(random() % spread * (256 / spread) / (round % 3 == 2 ? 4 : 1));
        }
        reference::Lookup direct;
        direct.palette = palette;
        // The search functions take one array for each channel instead of the palette's packed
        // entries.
        color_search::TPlanes planes;
        for (int i = 0; i < 256; ++i) {
            planes.red[i] = palette.Entry(i).red;
            planes.green[i] = palette.Entry(i).green;
            planes.blue[i] = palette.Entry(i).blue;
        }
        TColorLookup lookup;
        lookup.SetPalette(palette);
        for (int i = 0; i < 2000; ++i) {
            const TRgb c{static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                         static_cast<uint8_t>(random())};
            direct.Prime();  // no cache hit: every call searches
            bool poor = false;
            const int expected = direct.IndexOf(c, &poor);
            const TPixelKey key = KeyOf(c);
            // The full distance, not capped at 255, since it decides below whether the byte-wide
            // search may answer.
            const int distance = lookup.DistanceTo(key, static_cast<uint8_t>(expected));
            ASSERT_EQ(color_search::Far(planes, key), expected);
            const int bytes16 = color_search::NearBytes16(planes, key);
            // A sum held in a byte cannot tell 255 from anything greater, so from there on the
            // search returns -1 instead of an index.
            ASSERT_EQ(bytes16, distance < 255 ? expected : -1) << "round " << round;
            // The 32-entry search needs AVX2; on a processor without it this comparison is
            // skipped.
            if (color_search::HasAvx2()) {
                ASSERT_EQ(color_search::NearBytes32(planes, key), bytes16);
            }
            const uint8_t index = lookup.IndexOf(key);
            // Whichever path the lookup takes, including after a byte-wide -1, it must end at the
            // reference's index.
            ASSERT_EQ(index, expected);
            ASSERT_EQ(lookup.IsPoor(key, index), poor);
        }
    }
}

}  // namespace
}  // namespace vidlomar
