/*
 * Checks that a row of values packed into bytes unpacks, compares and copies just as the plain
 * values do. One shared list of nulls, extreme numbers, booleans, floats and strings feeds the
 * tests, including a text with a zero byte inside and one of 100000 characters.
 */
#include "table/packed_cells.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "table/value_convert.h"

namespace vidlomar {
namespace {

using namespace std::string_literals;

// Values of every type, their edges and the texts a row may hold.
const std::vector<TValue> kValues = {
    TValue{},
    int32_t{0},
    std::numeric_limits<int32_t>::min(),
    std::numeric_limits<int32_t>::max(),
    true,
    false,
    -2.5,
    1e300,
    ""s,
    "Fade In & Out"s,
    "nul\0end"s,
    std::string(100000, '\xc7'),
    TValue{},
};

TEST(PackedCells, KeepEveryValueAsGiven) {
    const TPackedCells cells(kValues);
    ASSERT_EQ(cells.size(), kValues.size());
    EXPECT_EQ(cells.Values(), kValues);
    for (size_t i = 0; i < kValues.size(); ++i)
        EXPECT_EQ(cells.Value(i), kValues[i]) << i;
    EXPECT_EQ(TPackedCells().size(), 0u);
    EXPECT_TRUE(TPackedCells(std::vector<TValue>{}).Values().empty());
}

TEST(PackedCells, CompareAsTheValuesCompare) {
    // All 13 values meet each other and themselves, 169 pairs. Both overloads, packed against
    // packed and packed against plain, have to agree with CompareValues.
    for (const TValue& a : kValues) {
        for (const TValue& b : kValues) {
            const TPackedCells left({a});
            const TPackedCells right({b});
            EXPECT_EQ(left.Compare(0, right), CompareValues(a, b));
            EXPECT_EQ(left.Compare(0, b), CompareValues(a, b));
        }
    }
}

TEST(PackedCells, CopiesAreWholeAndSameCellsComparesFromACell) {
    const TPackedCells cells(kValues);
    const TPackedCells copy = cells;
    EXPECT_EQ(copy.Values(), kValues);
    EXPECT_TRUE(copy.SameCells(cells));
    EXPECT_GT(cells.ByteSize(), 100000u);
    EXPECT_EQ(TPackedCells().ByteSize(), 0u);
    // A null and an integer together take 10 bytes, so a change of the packed layout shows up
    // here.
    EXPECT_EQ(TPackedCells({TValue{}, int32_t{1}}).ByteSize(), 4u + 2u + 4u);

    struct Case {
        std::vector<TValue> left, right;
        // Cells before this one are left out of the comparison, so rows that differ only in cell 0
        // are the same from cell 1. Rows of different length are not, as the last case shows.
        size_t firstCell;
        bool same;
    };
    const Case cases[] = {
        {{int32_t{1}, "a"s}, {int32_t{2}, "a"s}, 1, true},
        {{int32_t{1}, "a"s}, {int32_t{2}, "a"s}, 0, false},
        {{TValue{}, "a"s}, {int32_t{2}, "a"s}, 1, true},  // slots of other widths before
        {{int32_t{1}, "a"s}, {int32_t{1}, "b"s}, 1, false},
        {{int32_t{0}}, {TValue{}}, 0, false},  // a null is no 0
        {{0.0}, {-0.0}, 0, false},             // a float by its bits
        {{int32_t{1}}, {int32_t{1}, int32_t{1}}, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TPackedCells(c.left).SameCells(TPackedCells(c.right), c.firstCell), c.same);
    }
}

}  // namespace
}  // namespace vidlomar
