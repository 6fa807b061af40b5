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
    for (const TValue& a : kValues) {
        for (const TValue& b : kValues) {
            const TPackedCells left({a});
            const TPackedCells right({b});
            EXPECT_EQ(left.Compare(0, right), CompareValues(a, b));
            EXPECT_EQ(left.Compare(0, b), CompareValues(a, b));
        }
    }
}

}  // namespace
}  // namespace vidlomar
