/*
 * Runs the edits of a frame's own row (timing, pointer path, shape, click, visibility, alignment)
 * against a small project, then the conversions between typed seconds, list entries and stored
 * numbers, the limits of the movie preferences, and the retiming of captions. The edits take a
 * frame number, while the fixture's RowsOf and AddObject take a FrameID, so the tests keep the two
 * apart. Helpers and edits share one table with one current row: LocateFrame or AddObject puts the
 * table on a row, and the next Field, Edit or Post acts on that row.
 */
#include "editing/frame_timing.h"

#include <gtest/gtest.h>

#include <functional>

#include "caption/caption.h"
#include "editing/movie_preferences.h"
#include "project/project_settings.h"
#include "rtf/rich_text.h"
#include "store/editing/frame_list_fixture.h"

namespace vidlomar {
namespace {

using F = TFrameField;

// Inherits the fixture, so a test reaches `frames` and `engine` directly and starts from a project
// of its own.
class FrameTimingTest : public ::testing::Test, protected testing::FrameListFixture {
  protected:
    // FrameIDs 4, 5 and 6 become frames 1, 2 and 3, so a command that mixes up number and id
    // misses its row. The fixture derives the pointer from the id: MouseX 8, 10, 12 and MouseY 12,
    // 15, 18.
    void SetUp() override { AddFrames({4, 5, 6}); }
    // The frame row of frame `number`'s `field`.
    TValue Row(int number, F field) {
        // Moves the shared table to the frame's row, which the next line reads. EXPECT, because
        // ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(engine.Operations().LocateFrame(number));
        return frames.Field(field).Value();
    }
    // A caption (or rollover caption) reading `text` on the frame of FrameID `id`.
    void AddCaption(int id, TObjectKind kind, const std::string& text) {
        // Leaves the table on the row just posted; the Edit below depends on that and must not be
        // separated from it by a call that moves the table.
        AddObject(id, kind);
        TCaption caption;
        caption.RichText = RichTextFromPlain(text, {}, TParagraphAlign::Left);
        frames.Edit();
        frames.Field(F::Description).SetString(caption.SaveToBlob());
        // A starting value that differs from the results expected of a retimed caption, so one
        // that was passed over shows.
        frames.Field(F::Timing).SetInteger(7);
        frames.Post();
    }
};

TEST_F(FrameTimingTest, TheTimingListShowsPercentAndSecondsOfTheMovie) {
    // Entry i stands for 10 (i + 1) percent of a frame's seconds, which are fps / 5. At fps 10 a
    // frame lasts 2 s, so entry 14 is 150 % or 3 s; at fps 3 it lasts 0.6 s, and entry 4, 50 %, is
    // 0.3 s.
    const struct {
        int fps, index;
        double seconds;
    } entries[] = {{10, 14, 3.0}, {10, 0, 0.2}, {10, 19, 4.0}, {3, 4, 0.3}, {300, 19, 120.0}};
    for (const auto& e : entries)
        EXPECT_DOUBLE_EQ(TimingEntrySeconds(e.fps, e.index), e.seconds) << e.fps << " " << e.index;
    // Percentages from 10 to 200 have an entry, with the remainder dropped: 15 falls to entry 0.
    // 205 gives -1 and not the last entry, so the upper limit applies before the division.
    const struct {
        int32_t timing;
        int entry;
    } selected[] = {{150, 14}, {10, 0}, {200, 19}, {0, -1}, {5, -1}, {205, -1}, {-30, -1}, {15, 0}};
    for (const auto& s : selected)
        EXPECT_EQ(TimingEntryOf(s.timing), s.entry) << s.timing;
    EXPECT_EQ(TimingOfEntry(14), 150);
    EXPECT_EQ(TimingOfEntry(-1), 0);  // confirmed without a selection
}

TEST_F(FrameTimingTest, EachCommandSetsItsFieldOfTheFrameRowOnly) {
    TFrameOperations& ops = engine.Operations();
    // Each command is run by frame number and names the one field to look at afterwards, with the
    // value that field must then hold.
    const struct {
        const char* name;
        std::function<bool(int)> run;
        F field;
        TValue value;
    } commands[] = {
        {"timing", [&](int n) { return SetFrameTiming(ops, n, 170); }, F::Timing, int32_t{170}},
        {"straight", [&](int n) { return SetStraightPath(ops, n, true); }, F::StraightPath, true},
        {"shape", [&](int n) { return SetPointerShape(ops, n, 8); }, F::Cursor, int32_t{8}},
        {"click", [&](int n) { return SetClickKind(ops, n, TClickKind::Double); }, F::Sounds,
         int32_t{2}},
        {"hidden", [&](int n) { return SetMouseActive(ops, n, false); }, F::MouseActive, false},
        {"aligned", [&](int n) { return AlignPointerToFrame(ops, n, -1); }, F::MouseX,
         int32_t{4 * 2}},
        {"aligned y", [&](int n) { return AlignPointerToFrame(ops, n, 1); }, F::MouseY,
         int32_t{6 * 3}},
    };
    // The commands run one after another on the same frame 2, so their effects add up; the
    // settings read after the loop depend on that order.
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        // Whole rows of both neighbours, FrameIDs 4 and 6, taken before the refused calls as well,
        // so a write from any of the three runs shows.
        const std::vector<std::vector<TValue>> before1 = RowsOf(4);
        const std::vector<std::vector<TValue>> before3 = RowsOf(6);
        // Frames 0 and 9 do not exist: the command must report false.
        EXPECT_FALSE(c.run(0));
        EXPECT_FALSE(c.run(9));
        EXPECT_TRUE(c.run(2));
        EXPECT_EQ(Row(2, c.field), c.value);
        EXPECT_EQ(RowsOf(4), before1);
        EXPECT_EQ(RowsOf(6), before3);
    }
    // Reads the row back in one piece, showing that no later command undid an earlier one.
    const std::optional<TFrameRowSettings> row = ReadFrameRowSettings(ops, 2);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->FrameID, 5);
    EXPECT_EQ(row->Timing, 170);
    EXPECT_TRUE(row->StraightPath);
    EXPECT_EQ(row->Cursor, 8);
    EXPECT_EQ(row->Click, TClickKind::Double);
    EXPECT_FALSE(row->MouseActive);
    EXPECT_EQ(row->MouseX, 12);  // both from the next frame at last
    EXPECT_EQ(row->MouseY, 18);
    // No shape beyond the dropper; no frame before the first or after the last.
    EXPECT_FALSE(SetPointerShape(ops, 2, kPointerShapeCount));
    EXPECT_FALSE(SetPointerShape(ops, 2, -1));
    EXPECT_FALSE(AlignPointerToFrame(ops, 1, -1));
    EXPECT_FALSE(AlignPointerToFrame(ops, 3, 1));
    // Frame 1 has no frame before it, so the refused alignment leaves its own 4 x 2 in place.
    EXPECT_EQ(Row(1, F::MouseX), TValue(int32_t{8}));
}

TEST_F(FrameTimingTest, TheClickButtonStepsSingleDoubleNone) {
    EXPECT_EQ(NextClickKind(TClickKind::Single), TClickKind::Double);
    EXPECT_EQ(NextClickKind(TClickKind::Double), TClickKind::None);
    EXPECT_EQ(NextClickKind(TClickKind::None), TClickKind::Single);
}

TEST_F(FrameTimingTest, SecondsPerFrameAreTypedAnyWayAndStoredTimesFive) {
    // Text that is no number gives 2.0, and so does "1.234,5" with its two separators; a single
    // comma or Arabic digits are read as a decimal number. Numbers are held to 0.1 to 60 s. Fps is
    // seconds x 5 rounded half to even: 0.3 gives 1.5 and so 2, 0.5 gives 2.5 and so 2. 0.1 gives
    // 0.5, yet the result is 1, the least fps.
    const struct {
        const char* typed;
        double seconds;
        int fps;
    } entries[] = {
        {"2.00", 2.0, 10}, {"2,4", 2.4, 12}, {"١٫٢", 1.2, 6},         {"abc", 2.0, 10},
        {"", 2.0, 10},     {"-5", 0.1, 1},   {"1000000000", 60, 300}, {"0.3", 0.3, 2},
        {"0.1", 0.1, 1},   {"0.5", 0.5, 2},  {"2.13", 2.13, 11},      {"1.234,5", 2.0, 10},
        {"12", 12, 60},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.typed);
        EXPECT_DOUBLE_EQ(EnteredSecondsPerFrame(e.typed), e.seconds);
        EXPECT_EQ(FpsOfSeconds(EnteredSecondsPerFrame(e.typed)), e.fps);
    }
    EXPECT_DOUBLE_EQ(SecondsPerFrameItem(0), 0.4);
    EXPECT_DOUBLE_EQ(SecondsPerFrameItem(kSecondsPerFrameItemCount - 1), 12.0);
}

TEST_F(FrameTimingTest, MoviePreferencesKeepTheirRangesAndTheKeySpeedItsSteps) {
    TProjectSettings project;
    project.KeySpeed = 7;  // no slider position has it
    project.FPS = 10;
    TMoviePreferences read = ReadMoviePreferences(project);
    // An unknown speed reads as position 0, so storing the preferences unchanged still turns the 7
    // into 30.
    EXPECT_EQ(read.KeySpeedPosition, 0);
    EXPECT_DOUBLE_EQ(read.SecondsPerFrame, 2.0);
    StoreMoviePreferences(project, read);
    EXPECT_EQ(project.KeySpeed, 30);
    // Position and speed convert both ways; 0 is on no position, so it reads as the first and
    // comes back as 30.
    const struct { int keySpeed, position; } speeds[] = {{30, 0}, {20, 1}, {5, 4}, {2, 7}, {0, 0}};
    for (const auto& s : speeds) {
        EXPECT_EQ(KeySpeedPosition(s.keySpeed), s.position);
        EXPECT_EQ(KeySpeedAt(s.position), s.keySpeed == 0 ? 30 : s.keySpeed);
    }
    // Values outside their ranges are brought to the nearest limit, not refused: 1e9 seconds
    // become 60 and so FPS 300, and slider position 12 becomes the last one, speed 2. Colours keep
    // their low 24 bits, so 0x7F123456 loses its top byte.
    StoreMoviePreferences(project, {.SecondsPerFrame = 1e9,
                                    .CaptionSpeed = -4,
                                    .MouseSpeed = 400,
                                    .KeySpeedPosition = 12,
                                    .FrameEffect = 9,
                                    .JpegQuality = 0,
                                    .ClickColor = 0x7F123456,
                                    .BackColor = 0x00ABCDEF,
                                    .AntialiasText = 1});
    EXPECT_EQ(project.FPS, 300);
    EXPECT_EQ(project.CaptionSpeed, 0);
    EXPECT_EQ(project.MouseSpeed, 150);
    EXPECT_EQ(project.KeySpeed, 2);
    EXPECT_EQ(project.FrameEffect, 2);
    EXPECT_EQ(project.JpegQuality, 5);
    EXPECT_EQ(project.ClickColor, 0x123456);
    EXPECT_EQ(project.BackColor, 0xABCDEF);
    EXPECT_EQ(project.AntialiasText, 1);
}

// The length counts characters, not bytes: the Arabic text has 9 characters but 17 bytes in UTF-8,
// and counting bytes would give it nearly twice the time.
TEST_F(FrameTimingTest, CaptionsAndRolloverCaptionsAreRetimedAtTheNewSpeed) {
    AddCaption(4, TObjectKind::Caption, "Click Save to keep it");  // 21 characters
    AddCaption(6, TObjectKind::RolloverCaption, "حفظ الملف");      // 9
    // An object of another kind with the same starting Timing, to show that it is neither changed
    // nor counted.
    AddObject(5, TObjectKind::HighlightBox);
    frames.Edit();
    frames.Field(F::Timing).SetInteger(7);
    frames.Post();
    // Speed 50: 12 characters a second; speed 100: 24.
    EXPECT_EQ(RecalculateCaptionTimes(frames, 50), 2);
    const auto timingOf = [this](int id) {
        // Rows come in SubFrameID order with the frame's own row first, so the last one is the
        // object added to that frame.
        const std::vector<std::vector<TValue>> rows = RowsOf(id);
        return testing::Cell(rows.back(), F::Timing);
    };
    EXPECT_EQ(timingOf(4), TValue(int32_t{35}));  // 21 / 12 x 20
    EXPECT_EQ(timingOf(6), TValue(int32_t{15}));  // 9 / 12 x 20
    EXPECT_EQ(timingOf(5), TValue(int32_t{7}));   // not a caption
    // Works from the text again and not from the stored 35 and 15, so running it twice does not
    // shorten the captions twice.
    EXPECT_EQ(RecalculateCaptionTimes(frames, 100), 2);
    EXPECT_EQ(timingOf(4), TValue(int32_t{18}));  // 17.5, half to even
}

}  // namespace
}  // namespace vidlomar
