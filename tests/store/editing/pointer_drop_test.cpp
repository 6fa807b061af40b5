/*
 * Checks the two halves of dragging a mouse pointer on a frame picture: the calculation of where
 * it lands, and the writing of that position to the table. PointerDrop works on plain numbers and
 * returns a frame number with a point, or nothing when the drag is to be ignored. StorePointerDrop
 * takes such a result and returns true only if it changed a frame row.
 */
#include "editing/pointer_drop.h"

#include <gtest/gtest.h>

#include <limits>

#include "store/editing/frame_list_fixture.h"

namespace vidlomar {
namespace {

using End = TPointerEnd;
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;

TEST(PointerDropRule, ThePointerMovesByTheDragAndStaysInsideTheFrame) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Whether a drop counts depends on the release point, not on the result: a release at x 800 is
    // ignored, as 799 is the last column. A release inside whose result falls outside is clamped
    // instead, as in 5 + 2 - 30 = -23, which becomes 0. In the extreme case the sum is about 4.29
    // billion, beyond 32 bits, and must still clamp to 799 and 599.
    const struct {
        const char* label;
        End end;
        int openFrame;
        TPointerPoint shownAt, pressedAt, releasedAt;
        std::optional<TPointerDrop> expected;
    } cases[] = {
        {"the end pointer, held by its middle",
         End::End,
         3,
         {100, 100},
         {106, 110},
         {306, 160},
         TPointerDrop{3, {300, 150}}},
        {"the start pointer is the previous frame's",
         End::Start,
         2,
         {10, 20},
         {12, 24},
         {52, 34},
         TPointerDrop{1, {50, 30}}},
        {"frame 1 has no start pointer", End::Start, 1, {10, 20}, {12, 24}, {52, 34}, std::nullopt},
        {"let go off the picture: ignored",
         End::End,
         3,
         {100, 100},
         {104, 104},
         {800, 300},
         std::nullopt},
        {"above the picture: ignored",
         End::End,
         3,
         {100, 100},
         {104, 104},
         {300, -1},
         std::nullopt},
        {"let go on the last pixel",
         End::End,
         3,
         {100, 100},
         {100, 100},
         {799, 599},
         TPointerDrop{3, {799, 599}}},
        {"held far from its hot spot, kept at the left and top edges",
         End::End,
         3,
         {5, 5},
         {30, 30},
         {2, 3},
         TPointerDrop{3, {0, 0}}},
        {"kept inside at the right and bottom",
         End::End,
         3,
         {780, 590},
         {770, 580},
         {799, 599},
         TPointerDrop{3, {799, 599}}},
        {"shown off the frame (an old recording), it moves as any other",
         End::End,
         3,
         {-40, 9000},
         {-38, 9002},
         {10, 10},
         TPointerDrop{3, {8, 8}}},
        {"extreme numbers do not wrap",
         End::End,
         3,
         {kMax, kMax},
         {-kMax, -kMax},
         {10, 10},
         TPointerDrop{3, {799, 599}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(
            PointerDrop(c.end, c.openFrame, c.shownAt, c.pressedAt, c.releasedAt, kWidth, kHeight),
            c.expected);
    }
    // An empty picture has no pixel to let go on, so even a release at 0,0 gives nothing.
    EXPECT_EQ(PointerDrop(End::End, 3, {1, 1}, {1, 1}, {0, 0}, 0, 0), std::nullopt);
}

class PointerDropStoreTest : public ::testing::Test, protected testing::FrameListFixture {
  protected:
    void SetUp() override { AddFrames({4, 5, 6}); }
    // Leaves the table positioned on the frame it reads, and reports a failure if that frame
    // cannot be located.
    TPointerPoint Position(int number) {
        EXPECT_TRUE(engine.Operations().LocateFrame(number));
        return {frames.Field(TFrameField::MouseX).AsInteger(),
                frames.Field(TFrameField::MouseY).AsInteger()};
    }
};

TEST_F(PointerDropStoreTest, TheDropGoesIntoItsFrameRowOnly) {
    TFrameOperations& operations = engine.Operations();
    // The neighbouring frames are read back too, since a write made to whatever row happened to be
    // current would show there.
    EXPECT_TRUE(StorePointerDrop(operations, {1, {33, 44}}));
    EXPECT_EQ(Position(1), (TPointerPoint{33, 44}));
    EXPECT_EQ(Position(2), (TPointerPoint{10, 15}));
    EXPECT_EQ(Position(3), (TPointerPoint{12, 18}));
    // Where it was already, or on a frame that is not there: nothing.
    EXPECT_FALSE(StorePointerDrop(operations, {1, {33, 44}}));
    EXPECT_FALSE(StorePointerDrop(operations, {4, {1, 1}}));
    EXPECT_FALSE(StorePointerDrop(operations, {0, {1, 1}}));
    // The objects of the frame keep theirs.
    AddObject(5, TObjectKind::HighlightBox);
    EXPECT_TRUE(StorePointerDrop(operations, {2, {7, 8}}));
    EXPECT_EQ(Position(2), (TPointerPoint{7, 8}));
    int objectRows = 0;
    // Reads the stored cells directly to tell an unset MouseX from one that was set. Rows with a
    // SubFrameID above 1 are objects, and the count proves that the check inside the loop really
    // ran.
    frames.ForEachStoredRow([&](TBookmark, const TPackedCells& cells) {
        if (std::get<int32_t>(cells.Value(static_cast<size_t>(TFrameField::SubFrameID))) > 1) {
            ++objectRows;
            EXPECT_TRUE(cells.Value(static_cast<size_t>(TFrameField::MouseX)) == TValue{});
        }
    });
    EXPECT_EQ(objectRows, 1);
}

}  // namespace
}  // namespace vidlomar
