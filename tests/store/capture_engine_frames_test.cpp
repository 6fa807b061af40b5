/*
 * Drives the engine's frame operations on a small frame table and checks the rows, counters, list
 * captions and file-copy requests they leave behind. The fixture gives the engine the table's
 * address, so test and engine share the same rows, cursor and index. A test adds its rows first,
 * places the cursor with LocateFrame where an operation works on the current row, and then often
 * reads the outcome through Walk. The project's frame count and the last frame id live outside the
 * table, so tests that depend on them set them by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/capture_engine.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "store/fake_frame_list_view.h"

namespace vidlomar {
namespace {

// A plain aggregate, so the member order gives {3, 30, 1} its meaning: frame number 3, frame id
// 30, sub-frame 1. Swapping members would still compile but change what the rows below mean.
struct FrameRowKey {
    int frameNumber;
    int frameId;
    int subFrameId;
};

// Touches no files and logs each request as text, so a single vector comparison checks the kind,
// the arguments and the order of the calls.
class FakeCopier : public TFrameFileCopier {
  public:
    void CopyImageFile(const std::string& folder, const std::string& name) override {
        calls.push_back("image " + folder + " " + name);
    }
    void CopyFrameFiles(const std::string& folder, int from, int to) override {
        calls.push_back("frame " + folder + " " + std::to_string(from) + "->" + std::to_string(to));
    }
    std::vector<std::string> calls;
};

// The counter lives inside the returned callable, so a table built with its own call of
// CountingIds starts again at 1.
TUniqueIdSource CountingIds() {
    return [next = 0]() mutable { return ++next; };
}

// Rows are (FrameNumber, FrameID, SubFrameID) in the expectations, in table
// order unless a test sets an index.
class EngineFramesTest : public ::testing::Test {
  protected:
    EngineFramesTest() : frames(CountingIds()) {
        frames.Open();
        engine.Operations().SetFramesTable(&frames);
    }

    // Static and given its table, so a test can also fill a second table as the source of a copy.
    // The posted row stays current, which lets a test call Edit right after Add to set more
    // fields.
    static void Add(TFrames& table, const FrameRowKey& row) {
        table.Append();
        table.Field(TFrameField::FrameNumber).SetInteger(row.frameNumber);
        table.Field(TFrameField::FrameID).SetInteger(row.frameId);
        table.Field(TFrameField::SubFrameID).SetInteger(row.subFrameId);
        table.Post();
    }
    void Add(const std::vector<FrameRowKey>& rows) {
        for (const FrameRowKey& row : rows)
            Add(frames, row);
    }
    // Rows come in the order of the index in force, or in table order without one. The loop leaves
    // the cursor at the end, so a test that needs a current row afterwards must locate it again.
    std::vector<std::vector<int>> Walk() {
        std::vector<std::vector<int>> rows;
        for (frames.First(); !frames.Eof(); frames.Next()) {
            rows.push_back({frames.Field(TFrameField::FrameNumber).AsInteger(),
                            frames.Field(TFrameField::FrameID).AsInteger(),
                            frames.Field(TFrameField::SubFrameID).AsInteger()});
        }
        return rows;
    }

    // Declared before the engine and so destroyed after it, because the engine is given this
    // table's address.
    TFrames frames;
    TCaptureEngine engine;
};

using Rows = std::vector<std::vector<int>>;
using testing::FakeListView;

// Frame 3 has two rows, and the lookup stops at sub-frame 1, not at the object row behind it.
TEST_F(EngineFramesTest, LocateFrameLandsOnTheFrameRow) {
    Add({{3, 30, 1}, {1, 10, 1}, {3, 30, 2}, {2, 20, 1}});
    ASSERT_TRUE(engine.Operations().LocateFrame(3));
    EXPECT_EQ(frames.Field(TFrameField::SubFrameID).AsInteger(), 1);
    EXPECT_FALSE(engine.Operations().LocateFrame(4));
}

// The answer is the highest sub-frame of the id plus one, so gaps stay open: id 20 holds 1, 2 and
// 5 and gets 6, not 3.
TEST_F(EngineFramesTest, NextSubFrameIDIsTwoForABareFrameOrAnUnknownId) {
    Add({{1, 10, 1}, {2, 20, 1}, {2, 20, 2}, {2, 20, 5}});
    EXPECT_EQ(engine.Operations().NextSubFrameID(10), 2);
    EXPECT_EQ(engine.Operations().NextSubFrameID(99), 2);
    EXPECT_EQ(engine.Operations().NextSubFrameID(20), 6);
    EXPECT_EQ(frames.RecordCount(), 4);  // the range is lifted again
}

// A missing frame and a selector with nothing to read are told apart: frame 3 gives "Error" and
// -1, while selector value 5 on frame 2 gives empty text and 0.
TEST_F(EngineFramesTest, FrameValueReadsTheSelectedFieldOrReportsAMissingFrame) {
    Add({{1, 10, 1}, {2, 20, 1}});
    engine.Operations().SetFrameValue(2, TFrameSelector::MouseX, "15");
    engine.Operations().SetFrameValue(2, TFrameSelector::Active, "Y");
    engine.Operations().SetFrameValue(9, TFrameSelector::MouseX, "1");  // no such frame: nothing
    EXPECT_EQ(engine.Operations().FrameValue(3, TFrameSelector::MouseX), "Error");
    EXPECT_EQ(engine.Operations().FrameValueAsInteger(3, TFrameSelector::MouseX), -1);
    EXPECT_EQ(engine.Operations().FrameValue(2, TFrameSelector::Caption), "Frame 2");
    EXPECT_EQ(engine.Operations().FrameValue(2, TFrameSelector::MouseX), "15");
    EXPECT_EQ(engine.Operations().FrameValue(2, TFrameSelector::Active), "Y");
    EXPECT_EQ(engine.Operations().FrameValue(2, TFrameSelector::MouseActive), "True");
    EXPECT_EQ(engine.Operations().FrameValueAsInteger(2, TFrameSelector::FrameID), 20);
    EXPECT_EQ(engine.Operations().FrameValue(2, static_cast<TFrameSelector>(5)), "");
    EXPECT_EQ(engine.Operations().FrameValueAsInteger(2, static_cast<TFrameSelector>(5)), 0);
}

TEST_F(EngineFramesTest, FrameFloatReadsTheCurrentRowWhenItIsOfThatFrame) {
    Add({{1, 10, 1}, {2, 20, 1}, {2, 20, 2}});
    // Leaves the cursor on the row it changed, which the checks below rely on. The walk stops only
    // at a matching row, so sub must be one that frame 2 has.
    const auto setTime = [&](int sub, double seconds) {
        engine.Operations().LocateFrame(2);
        while (frames.Field(TFrameField::SubFrameID).AsInteger() != sub)
            frames.Next();
        frames.Edit();
        frames.Field(TFrameField::MP3Time).SetFloat(seconds);
        frames.Post();
    };
    setTime(1, 2.5);
    setTime(2, 7.0);  // stays on the object row
    // The cursor is on sub-frame 2 of frame 2, so 7.0 is read. Once it has moved to frame 1, the
    // same call has to look frame 2 up and gets 2.5 from its first row. The two spellings show
    // that the case of the field name does not matter.
    EXPECT_EQ(engine.Operations().FrameFloat(2, "mp3time"), 7.0);
    engine.Operations().LocateFrame(1);
    EXPECT_EQ(engine.Operations().FrameFloat(2, "MP3Time"), 2.5);
}

TEST_F(EngineFramesTest, CountFramesAndScanHighest) {
    // An empty table counts as one frame, not none.
    EXPECT_EQ(engine.Operations().CountFrames(), 1);
    Add({{1, 4, 1}, {1, 4, 2}, {2, 9, 1}, {3, 7, 1}});
    EXPECT_EQ(engine.Operations().CountFrames(), 3);
    // The highest id is found wherever it stands: 9 belongs to frame 2, while the last row has id
    // 7.
    engine.Operations().ScanHighest();
    EXPECT_EQ(engine.Capture().LastFrameId(), 9);
    EXPECT_EQ(engine.Settings().Project().Frames, 3);
}

TEST_F(EngineFramesTest, RenumberByFrameIDNumbersRunsOfEqualIds) {
    Add({{0, 5, 1}, {0, 5, 2}, {0, 7, 1}});
    engine.Operations().RenumberByFrameID();
    EXPECT_EQ(Walk(), (Rows{{1, 5, 1}, {1, 5, 2}, {2, 7, 1}}));
}

// A row stays in its frame while the id is the same and the sub-frame rises, even over a gap: 9/1
// and 9/3 are both frame 2.
TEST_F(EngineFramesTest, RenumberByFrameStartsAFrameAtANewIdOrALowerSubFrame) {
    Add({{0, 4, 1}, {0, 4, 2}, {0, 9, 1}, {0, 9, 3}});
    engine.Operations().RenumberByFrame();
    EXPECT_EQ(Walk(), (Rows{{1, 4, 1}, {1, 4, 2}, {2, 9, 1}, {2, 9, 3}}));
    // A repeated id still starts a frame when its sub-frames begin again.
    frames.Empty();
    Add({{8, 4, 1}, {8, 4, 2}, {8, 4, 1}});
    engine.Operations().RenumberByFrame();
    EXPECT_EQ(Walk(), (Rows{{1, 4, 1}, {1, 4, 2}, {2, 4, 1}}));
}

TEST_F(EngineFramesTest, RenumberByFrameWalksTheIndexItRenumbers) {
    // Every row starts on frame 0, so each renumbered row moves behind the
    // rows still to be walked.
    Add({{0, 4, 1}, {0, 4, 2}, {0, 9, 1}, {0, 9, 3}});
    frames.SetIndexFieldNames("FrameNumber");
    engine.Operations().RenumberByFrame();
    // Back to table order, so that Walk shows each new number at the row's original place and a
    // skipped row would stand out.
    frames.SetIndexFieldNames("");
    EXPECT_EQ(Walk(), (Rows{{1, 4, 1}, {1, 4, 2}, {2, 9, 1}, {2, 9, 3}}));
}

// The distinct frame numbers, sorted by value, become 1, 2, 3 and so on, while the rows keep their
// places in the table: 4, 9 and kHighest turn into 1, 2 and 3. Zero and negative numbers sort the
// same way, so -4, 0 and 1 also give 1, 2 and 3. The result is the number of frames, which is 0
// for an empty table, where CountFrames gives 1.
TEST_F(EngineFramesTest, CloseFrameNumberGapsNumbersFramesInTheirOrder) {
    // The largest 32-bit int: counting one past it would overflow.
    const int kHighest = 2147483647;
    const struct {
        const char* label;
        std::vector<FrameRowKey> rows;
        Rows numbered;  // as the table order holds them afterwards
        int frameCount;
    } cases[] = {
        {"whole", {{2, 3, 1}, {1, 7, 1}, {1, 7, 2}}, {{2, 3, 1}, {1, 7, 1}, {1, 7, 2}}, 2},
        {"one far row", {{1000000000, 3, 1}}, {{1, 3, 1}}, 1},
        {"gaps and objects",
         {{9, 2, 1}, {kHighest, 5, 1}, {4, 1, 1}, {9, 2, 2}, {kHighest, 5, 2}},
         {{2, 2, 1}, {3, 5, 1}, {1, 1, 1}, {2, 2, 2}, {3, 5, 2}},
         3},
        {"below one", {{0, 8, 1}, {1, 9, 1}, {-4, 6, 1}}, {{2, 8, 1}, {3, 9, 1}, {1, 6, 1}}, 3},
        {"no rows", {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        frames.Empty();
        Add(c.rows);
        EXPECT_EQ(engine.Operations().CloseFrameNumberGaps(), c.frameCount);
        EXPECT_EQ(Walk(), c.numbered);
    }
}

// Only the second 2 of frame 3 changes. Frame 4 begins at 2 without a duplicate and is left alone,
// so the numbers are not packed down to 1.
TEST_F(EngineFramesTest, RepairSubFrameIDsGivesADuplicateTheNextNumber) {
    Add({{3, 30, 1}, {3, 30, 2}, {3, 30, 2}, {4, 40, 2}});
    engine.Operations().RepairSubFrameIDs();
    EXPECT_EQ(Walk(), (Rows{{3, 30, 1}, {3, 30, 2}, {3, 30, 3}, {4, 40, 2}}));
}

// The frame to delete is that of the current row, hence LocateFrame first. Later frames move down
// in number but keep their id: the rows 3/3 become 2/3.
TEST_F(EngineFramesTest, DeleteFrameRemovesItsRowsAndClosesTheGap) {
    Add({{1, 1, 1}, {1, 1, 2}, {2, 2, 1}, {2, 2, 2}, {2, 2, 3}, {3, 3, 1}, {3, 3, 2}});
    engine.Settings().Project().Frames = 3;
    engine.Capture().SetLastFrameId(3);
    FakeListView list(2);  // the caller has removed the frame's item already
    engine.FrameListEvents().AddListener(&list);
    ASSERT_TRUE(engine.Operations().LocateFrame(2));
    engine.Operations().DeleteFrame();
    // The expected rows are in table order, so no index may be in force during the walk.
    frames.SetIndexFieldNames("");
    EXPECT_EQ(Walk(), (Rows{{1, 1, 1}, {1, 1, 2}, {2, 3, 1}, {2, 3, 2}}));
    EXPECT_EQ(engine.Settings().Project().Frames, 2);
    EXPECT_EQ(engine.Capture().LastFrameId(), 3);  // id 3 is still in use
    EXPECT_EQ(list.captions, (std::vector<std::string>{"Frame 1", "Frame 2"}));
}

// The last id drops only when the highest one goes. Deleting frame 1 leaves ids 2 and 3, now
// numbered 1 and 2; deleting frame 2 then removes id 3, and the last id falls to 2.
TEST_F(EngineFramesTest, DeleteFrameNeverGivesBackAnIdStillInUse) {
    Add({{1, 1, 1}, {2, 2, 1}, {3, 3, 1}});
    engine.Settings().Project().Frames = 3;
    engine.Capture().SetLastFrameId(3);
    ASSERT_TRUE(engine.Operations().LocateFrame(1));
    engine.Operations().DeleteFrame();
    EXPECT_EQ(engine.Capture().LastFrameId(), 3);  // frame id 3 still has its files
    ASSERT_TRUE(engine.Operations().LocateFrame(2));
    engine.Operations().DeleteFrame();
    EXPECT_EQ(engine.Capture().LastFrameId(), 2);  // the newest frame's id is free again
}

// Source and target are matched by frame number alone. The copy takes the target's id, 20 instead
// of 77, and its next sub-frame, 3 instead of 4, and becomes the current row.
TEST_F(EngineFramesTest, CopyObjectFromJoinsTheFrameWithTheSameNumber) {
    Add({{1, 10, 1}, {2, 20, 1}, {2, 20, 2}});
    FakeCopier copier;
    engine.Operations().SetFrameFileCopier(&copier);
    TFrames other(CountingIds());
    other.Open();
    Add(other, {2, 77, 4});
    other.Edit();
    other.Field(TFrameField::Type).SetInteger(static_cast<int32_t>(TObjectKind::Image));
    other.Field(TFrameField::Image).SetString("logo.bmp");
    other.Field(TFrameField::Left).SetInteger(40);
    other.Post();

    ASSERT_TRUE(engine.Operations().CopyObjectFrom(other, "/src"));
    EXPECT_EQ(frames.Field(TFrameField::FrameID).AsInteger(), 20);
    EXPECT_EQ(frames.Field(TFrameField::SubFrameID).AsInteger(), 3);
    EXPECT_EQ(frames.Field(TFrameField::Left).AsInteger(), 40);
    EXPECT_EQ(copier.calls, (std::vector<std::string>{"image /src logo.bmp"}));

    // A frame the open project does not have: nothing is copied.
    Add(other, {5, 78, 2});
    EXPECT_FALSE(engine.Operations().CopyObjectFrom(other, "/src"));
    EXPECT_EQ(frames.RecordCount(), 4);
    EXPECT_EQ(copier.calls.size(), 1u);
}

// A new source frame gets the project's frame count plus one and the last id plus one: source
// frame 1 becomes number 3 with id 6, and its object row joins it there. The files are copied to
// the new id, not the new number, hence "1->6".
TEST_F(EngineFramesTest, CopyRowFromAppendsNewFramesAfterTheLast) {
    Add({{1, 5, 1}, {2, 3, 1}});
    // Add writes only the table, so the counters are set here to match it. The highest id, 5,
    // belongs to frame 1, not to the last frame.
    engine.Capture().SetLastFrameId(5);
    engine.Settings().Project().Frames = 2;
    FakeCopier copier;
    engine.Operations().SetFrameFileCopier(&copier);
    TFrames other(CountingIds());
    other.Open();
    Add(other, {1, 1, 1});
    Add(other, {1, 1, 2});
    other.Edit();
    other.Field(TFrameField::Type).SetInteger(static_cast<int32_t>(TObjectKind::RolloverImage));
    other.Field(TFrameField::Image).SetString("over.bmp");
    other.Post();
    Add(other, {2, 2, 1});
    // One call copies one row, so the rows must be passed in order, each frame's own row before
    // its objects.
    for (other.First(); !other.Eof(); other.Next())
        engine.Operations().CopyRowFrom(other, "/src");
    EXPECT_EQ(Walk(), (Rows{{1, 5, 1}, {2, 3, 1}, {3, 6, 1}, {3, 6, 2}, {4, 7, 1}}));
    EXPECT_EQ(engine.Settings().Project().Frames, 4);
    EXPECT_EQ(engine.Capture().LastFrameId(), 7);
    EXPECT_EQ(copier.calls, (std::vector<std::string>{"frame /src 1->6", "image /src over.bmp",
                                                      "frame /src 2->7"}));
}

}  // namespace
}  // namespace vidlomar
