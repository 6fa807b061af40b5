/*
 * Checks the box arithmetic behind placing and sizing objects on a canvas with the mouse and the
 * arrow keys. Clamping and key steps are given the canvas size, while dragging gets only the start
 * box, the grip and the mouse offset, so a dragged box may still lie outside the canvas until it
 * is clamped. Three of the tests walk a table and compare whole rectangles; the last asks which
 * grip a point hits.
 */
#include "canvas/box_geometry.h"

#include <gtest/gtest.h>

namespace vidlomar {
namespace {

const QSize kCanvas(800, 600);

// The grip decides how an overhang goes away. Move shifts the box and keeps its size where it
// fits, while a sizing grip cuts the dragged side and leaves the opposite one alone: a left edge
// at -20 with width 120 has its right edge at 100, so the result is 0 with width 100.
TEST(BoxGeometry, EveryChangeEndsInsideTheCanvasAndAtLeastEightSquare) {
    const struct {
        const char* label;
        QRect box;
        TBoxGrip grip;
        QRect expected;
    } cases[] = {
        {"inside stays", {10, 20, 100, 50}, TBoxGrip::Move, {10, 20, 100, 50}},
        {"left of 0 is pushed in", {-15, 20, 100, 50}, TBoxGrip::Move, {0, 20, 100, 50}},
        {"above 0 is pushed in", {10, -1, 100, 50}, TBoxGrip::Move, {10, 0, 100, 50}},
        {"past the right is pushed back", {750, 20, 100, 50}, TBoxGrip::Move, {700, 20, 100, 50}},
        {"past the bottom is pushed back", {10, 590, 100, 50}, TBoxGrip::Move, {10, 550, 100, 50}},
        {"wider than the canvas is cut at 0", {30, 20, 900, 50}, TBoxGrip::Move, {0, 20, 800, 50}},
        {"taller than the canvas is cut at 0", {30, 20, 60, 700}, TBoxGrip::Move, {30, 0, 60, 600}},
        {"too small grows to 8 x 8", {10, 20, 3, 0}, TBoxGrip::Move, {10, 20, 8, 8}},
        {"right edge dragged out stops at the edge",
         {700, 20, 150, 50},
         TBoxGrip::Right,
         {700, 20, 100, 50}},
        {"left edge dragged out keeps the right edge",
         {-20, 20, 120, 50},
         TBoxGrip::Left,
         {0, 20, 100, 50}},
        {"top edge dragged out keeps the bottom",
         {10, -30, 100, 80},
         TBoxGrip::TopLeft,
         {10, 0, 100, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ClampBox(c.box, kCanvas, c.grip), c.expected);
    }
}

// Each grip takes only the part of the offset its edges can follow, so Right ignores the 99 in y.
// A side stops 8 short of its opposite: for TopRight by (-100, 100) the top halts at 140 - 8 =
// 132.
TEST(BoxGeometry, DragsMoveOrSizeByTheGrabbedEdgesNeverBelowTheSmallestSide) {
    const QRect start(100, 100, 50, 40);
    const struct {
        TBoxGrip grip;
        QPoint delta;
        QRect expected;
    } cases[] = {
        {TBoxGrip::Move, {7, -3}, {107, 97, 50, 40}},
        {TBoxGrip::Right, {10, 99}, {100, 100, 60, 40}},
        {TBoxGrip::Bottom, {99, 10}, {100, 100, 50, 50}},
        {TBoxGrip::TopLeft, {-5, -6}, {95, 94, 55, 46}},
        {TBoxGrip::BottomRight, {5, 6}, {100, 100, 55, 46}},
        {TBoxGrip::Left, {100, 0}, {142, 100, 8, 40}},  // not past the right edge
        {TBoxGrip::TopRight, {-100, 100}, {100, 132, 8, 8}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DraggedBox(start, c.grip, c.delta), c.expected) << static_cast<int>(c.grip);
}

// Sizing by key leaves the top left corner in place and changes width or height.
TEST(BoxGeometry, ArrowKeysMoveOrSizeByOnePixelWithTheRemainderRule) {
    const struct {
        const char* label;
        QRect box;
        int dx, dy;
        bool sizing;
        QRect expected;
    } cases[] = {
        {"right", {10, 10, 50, 50}, 1, 0, false, {11, 10, 50, 50}},
        {"up", {10, 10, 50, 50}, 0, -1, false, {10, 9, 50, 50}},
        {"left at 0 stays at 0", {0, 10, 50, 50}, -1, 0, false, {0, 10, 50, 50}},
        {"wider", {10, 10, 50, 50}, 1, 0, true, {10, 10, 51, 50}},
        {"lower", {10, 10, 50, 50}, 0, -1, true, {10, 10, 50, 49}},
        {"not below 8", {10, 10, 8, 8}, -1, 0, true, {10, 10, 8, 8}},
        {"not past the right", {750, 10, 50, 50}, 1, 0, false, {750, 10, 50, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(KeyStepBox(c.box, kCanvas, c.dx, c.dy, c.sizing), c.expected);
    }
}

// Handles of side 5 reach 2.5 around corners and edge middles. The point (130, 100.5) is also
// inside the box, so testing the inside first would give Move.
TEST(BoxGeometry, HandlesAreFoundByStrictInequalityBeforeTheInside) {
    const QRectF box(100, 100, 60, 40);
    EXPECT_EQ(GripAt(box, {100, 100}, 5), TBoxGrip::TopLeft);
    EXPECT_EQ(GripAt(box, {160, 140}, 5), TBoxGrip::BottomRight);
    EXPECT_EQ(GripAt(box, {130, 100.5}, 5), TBoxGrip::Top);
    EXPECT_EQ(GripAt(box, {159.5, 120}, 5), TBoxGrip::Right);
    EXPECT_EQ(GripAt(box, {130, 120}, 5), TBoxGrip::Move);
    // On the handle square's own edge is outside it.
    EXPECT_EQ(GripAt(box, {97.5, 100}, 5), TBoxGrip::None);
    EXPECT_EQ(GripAt(box, {200, 200}, 5), TBoxGrip::None);
}

}  // namespace
}  // namespace vidlomar
