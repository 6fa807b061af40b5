#include "pointer_path.h"

#include <gtest/gtest.h>

namespace vidlomar {
namespace {

TEST(PointerPathTest, StepCountFollowsDistanceAndSpeedWithAMinimumOfFive) {
    struct Case {
        int x0, y0, x2, y2, speed, steps;
    };
    const Case cases[] = {
        {10, 10, 10, 10, 100, 5},  // no way to go still takes five steps
        {0, 0, 70, 0, 100, 8},     // 70 / 8.02 = 8.72
        {0, 0, 30, 0, 100, 5},     // 3.7, raised to the minimum
        {0, 0, 42, 56, 100, 8},    // 70 on the diagonal
        {0, 0, 70, 0, 50, 35},     // 2 pixels per step
        {0, 0, 200, 0, 150, 14},   // 14.05 pixels per step
        {0, 0, 70, 0, 0, 5},       // a speed below the range goes no faster than five steps
        {5, 5, 0, 0, 100, 5},      // 7.07 truncated to 7, 0.87 steps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x2 << "," << c.y2 << " at " << c.speed);
        EXPECT_EQ(PointerStepCount(c.x0, c.y0, c.x2, c.y2, c.speed), c.steps);
    }
}

TEST(PointerPathTest, StraightPathStartsAndEndsExactlyOnTheRecordedPositions) {
    const int n = 7;
    const TPointerPosition first = PointerStepPosition(3, 9, 100, 50, n, 1, true);
    const TPointerPosition last = PointerStepPosition(3, 9, 100, 50, n, n, true);
    EXPECT_EQ(first.x, 3);
    EXPECT_EQ(first.y, 9);
    EXPECT_EQ(last.x, 100);
    EXPECT_EQ(last.y, 50);
    // 10 / 4 x 1 = 2.5 and 10 / 4 x 3 = 7.5: ties go to the even neighbour.
    EXPECT_EQ(PointerStepPosition(0, 0, 10, 0, 5, 2, true).x, 2);
    EXPECT_EQ(PointerStepPosition(0, 0, 10, 0, 5, 4, true).x, 8);
}

TEST(PointerPathTest, CurvedPathMovesSidewaysFirstAndKeepsFractionsUntilTwips) {
    const int n = 8;
    const TPointerPosition last = PointerStepPosition(0, 0, 80, 40, n, n, false);
    EXPECT_DOUBLE_EQ(last.x, 80);
    EXPECT_DOUBLE_EQ(last.y, 40);
    const TPointerPosition second = PointerStepPosition(0, 0, 80, 40, n, 1, false);
    // t = 1/8: x = 2 t u 80 + 80 t^2 = 18.75, y = 40 t^2 = 0.625.
    EXPECT_DOUBLE_EQ(second.x, 18.75);
    EXPECT_DOUBLE_EQ(second.y, 0.625);
    EXPECT_EQ(PixelsToTwips(second.x), 375);
    EXPECT_EQ(PixelsToTwips(second.y), 12);  // 12.5 truncated
    EXPECT_EQ(PixelsToTwips(-0.06), -1);     // towards zero
}

}  // namespace
}  // namespace vidlomar
