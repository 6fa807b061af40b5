/*
 * Renders generated screens in pairs and compares them pixel by pixel. The shift cases draw a
 * screen with the list window at rest and again moved, then check that the window's pixels
 * travelled with it and the rest stayed put. The menu cases open a menu on a copy of a screen and
 * hold the changed pixels against the area the call returns. Areas count their right and bottom
 * edges as inside, which the bounds checks rely on.
 */
#include "screen_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace vidlomar::screen {
namespace {

// An area whose right is less than its left, or whose bottom is less than its top, contains no
// point.
bool Inside(const TScreenArea& a, int x, int y) {
    return x >= a.left && x <= a.right && y >= a.top && y <= a.bottom;
}

// Three bytes a pixel; the cast makes the offset a size_t before it is multiplied.
const uint8_t* Pixel(const TBitmap& b, int x, int y) {
    return b.Row(y) + static_cast<size_t>(x) * 3;
}

bool SamePixel(const TBitmap& a, int ax, int ay, const TBitmap& b, int bx, int by) {
    return std::equal(Pixel(a, ax, ay), Pixel(a, ax, ay) + 3, Pixel(b, bx, by));
}

struct TShiftCase {
    int width, height, dx, dy;
};

// GoogleTest finds this by argument-dependent lookup to print a failing case, so it must stay in
// the namespace of its type.
void PrintTo(const TShiftCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height << " moved by " << c.dx << "," << c.dy;
}

class ListShiftTest : public ::testing::TestWithParam<TShiftCase> {};

// A dragged window keeps its content, and nothing else on the screen moves.
TEST_P(ListShiftTest, MovesTheWindowAlone) {
    const TShiftCase c = GetParam();
    const TScreenOptions still{.width = c.width, .height = c.height};
    const TScreenOptions dragged{
        .width = c.width, .height = c.height, .listShiftX = c.dx, .listShiftY = c.dy};
    const TBitmap before = MakeScreen(still);
    const TBitmap after = MakeScreen(dragged);
    const TScreenArea from = ListWindowArea(still);
    const TScreenArea to = ListWindowArea(dragged);
    EXPECT_EQ(to.left - from.left, c.dx);
    EXPECT_EQ(to.top - from.top, c.dy);
    int compared = 0;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            if (Inside(to, x, y)) {
                // Undo the move: with dx -216, pixel 100 is looked up at 316 in the still screen.
                const int sx = x - c.dx, sy = y - c.dy;
                // Content that the still screen had cut off has no pixel to compare: with dx -500
                // on a width of 800, x 400 would need 900.
                if (sx >= 0 && sy >= 0 && sx < c.width && sy < c.height) {
                    ASSERT_TRUE(SamePixel(after, x, y, before, sx, sy)) << x << "," << y;
                    ++compared;
                }
            } else if (!Inside(from, x, y)) {
                // Pixels in the old area but outside the new one stay unchecked, since the move
                // uncovers what lay behind the window.
                ASSERT_TRUE(SamePixel(after, x, y, before, x, y)) << x << "," << y;
            }
        }
    }
    // Without this, a case that skipped all its window pixels would still pass.
    EXPECT_GT(compared, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shifts, ListShiftTest,
    ::testing::Values(TShiftCase{1920, 1080, 0, 0}, TShiftCase{1920, 1080, -24, 10},
                      TShiftCase{1600, 900, -216, 90}, TShiftCase{800, 600, 40, -30},
                      // Past the edges of the screen.
                      TShiftCase{800, 600, 300, 10}, TShiftCase{800, 600, -500, -200}));

struct TMenuCase {
    int width, height, item;
    uint32_t seed;
};

void PrintTo(const TMenuCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height << " menu " << c.item << " seed " << c.seed;
}

class OpenMenuTest : public ::testing::TestWithParam<TMenuCase> {};

TEST_P(OpenMenuTest, ChangesOnlyTheAreaItReturns) {
    const TMenuCase c = GetParam();
    const TBitmap closed = MakeScreen({.width = c.width, .height = c.height});
    TBitmap open = closed;
    const TScreenArea area = OpenMenu(open, c.item, c.seed);
    EXPECT_LT(area.right, c.width);
    EXPECT_LT(area.bottom, c.height);
    int changed = 0;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            if (!SamePixel(open, x, y, closed, x, y)) {
                ASSERT_TRUE(Inside(area, x, y)) << x << "," << y;
                ++changed;
            }
        }
    }
    // An empty area must go with an untouched picture, and a non-empty one with at least one
    // changed pixel.
    const bool onScreen = area.left <= area.right && area.top <= area.bottom;
    EXPECT_EQ(changed > 0, onScreen);
}

INSTANTIATE_TEST_SUITE_P(Menus, OpenMenuTest,
                         ::testing::Values(TMenuCase{1920, 1080, 0, 1}, TMenuCase{1920, 1080, 5, 7},
                                           TMenuCase{800, 600, 2, 3},
                                           // Items out of range take the nearest.
                                           TMenuCase{800, 600, -1, 4}, TMenuCase{800, 600, 9, 5},
                                           // Smaller than the menu: it is cut off.
                                           TMenuCase{320, 240, 3, 2}, TMenuCase{200, 120, 5, 6}));

TEST(OpenMenuTest, SameSeedSamePixels) {
    TBitmap a = MakeScreen({.width = 800, .height = 600});
    TBitmap b = a;
    OpenMenu(a, 1, 11);
    OpenMenu(b, 1, 11);
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace vidlomar::screen
