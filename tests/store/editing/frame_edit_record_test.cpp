/*
 * Records edits of the frames table and checks that undo and redo reproduce it cell by cell. A
 * recorder is made before an edit and finished after it, and the resulting record is then applied
 * to the same table. The tests compare snapshots of the cells, merge successive nudges into one
 * step, ask which frames came and went, and limit the memory a step may take. Records depend on
 * the state they were taken in, so they are undone from the newest back and redone from the oldest
 * on.
 */
#include "editing/frame_edit_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editing/frame_list_edits.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_files.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "sample_project_writer.h"
#include "store/project_home.h"

namespace vidlomar {
namespace {

using TTableCells = std::vector<std::vector<TValue>>;

// Every row's every cell, in table order.
TTableCells Cells(TFrames& frames) {
    // The values are copied out, so a snapshot stays as it was while the table is edited. Rows are
    // compared by position, which means an undo must restore their order too.
    TTableCells rows;
    frames.ForEachStoredRow(
        [&](TBookmark, const TPackedCells& cells) { rows.push_back(cells.Values()); });
    return rows;
}

void ExpectSameCells(const TTableCells& actual, const TTableCells& expected) {
    // The size has to be checked first, since the loop indexes expected by the rows of actual. A
    // failure here leaves only this helper, and the calling test continues.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t row = 0; row < actual.size(); ++row) {
        for (size_t cell = 0; cell < actual[row].size(); ++cell) {
            EXPECT_EQ(actual[row][cell], expected[row][cell])
                << "row " << row << ", " << kFrameFields[cell].name;
        }
    }
}

// Four recorded frames of 80 x 60 with a caption, a highlight box, a click box
// with its success and failure captions and an image object.
sample::TSampleProject FourFrames() {
    sample::TSampleProject project;
    for (int n = 0; n < 4; ++n) {
        sample::TSampleFrame frame;
        frame.picture = TBitmap(80, 60, 24);
        // The grey levels are 20, 60, 100 and 140, so no two pictures are alike.
        std::fill(frame.picture.Pixels.begin(), frame.picture.Pixels.end(),
                  static_cast<uint8_t>(40 * n + 20));
        frame.mouseX = 10 * n;
        frame.mouseY = 5 * n;
        project.frames.push_back(std::move(frame));
    }
    // Row 1 of a frame is the frame itself, so its objects start at SubFrameID 2: the caption here
    // is row 2 and the highlight box row 3. The tests look them up by these numbers.
    project.frames[0].objects = {
        {.type = 4, .left = 5, .top = 5, .image = "S1.bmp", .description = "Welcome"},
        {.type = 0, .left = 10, .top = 12, .width = 30, .height = 20}};
    project.frames[2].objects = {
        {.type = 3, .left = 1, .top = 2, .width = 40, .height = 20, .transition = ""},
        {.type = 4, .left = 120, .top = 120, .fillColour = 1, .image = "failure1.bmp", .linkTo = 0},
        {.type = 4,
         .left = 100,
         .top = 160,
         .fillColour = 2,
         .image = "success1.bmp",
         .linkTo = 0}};
    TBitmap stamp(8, 8, 24);
    project.frames[3].objects = {{.type = 1,
                                  .left = 3,
                                  .top = 4,
                                  .width = 8,
                                  .height = 8,
                                  .image = "stamp.bmp",
                                  .picture = stamp}};
    return project;
}

class FrameEditRecordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string file = sample::WriteSampleProject(home.Path(), FourFrames());
        // The operations work on the test's own table, so edits made through the engine and cells
        // read through frames concern the same rows.
        engine.Operations().SetFramesTable(&frames);
        ASSERT_TRUE(engine.ProjectFile().LoadProject(file, frames));
    }

    TFrameOperations& Operations() { return engine.Operations(); }

    // The row of frame `frameNumber` whose SubFrameID is `subFrameId`.
    void LocateRow(int frameNumber, int subFrameId) {
        // Changes the table's index and leaves the cursor on the row found, ready for Edit. The
        // key values must come in the order of the index fields: frame number first.
        frames.SetIndexFieldNames(kByFrameNumberAndSubFrame);
        ASSERT_TRUE(frames.FindKey({frameNumber, subFrameId}));
    }

    // The frame count and last frame id the engine holds after a scan.
    std::pair<int, int> Highest() {
        // The scan stores what it finds in the settings and in the capture state, so both are read
        // only after it.
        Operations().ScanHighest();
        return {engine.Settings().Project().Frames, engine.Capture().LastFrameId()};
    }

    // The order matters: the engine keeps using frames, and files and edits are built on the
    // engine, so each has to outlive those declared after it. The folder goes last.
    testing::ProjectHome home;
    TFrames frames;
    TCaptureEngine engine;
    TFrameFiles files{engine};
    TFrameListEdits edits{engine, files};
};

TEST_F(FrameEditRecordTest, UndoingEveryEditGivesTheTableBackCellByCellAndRedoingGivesTheEdits) {
    struct Step {
        const char* label;
        std::vector<int32_t> touched;  // as the editor names them; may miss some
        std::function<void()> edit;
    };
    // Each step works on the table the one before it left. The lists of touched frames are partly
    // empty on purpose: the record must come out complete without these hints.
    const std::vector<Step> steps = {
        {"delete frame 2",
         {2},
         [&] {
             ASSERT_TRUE(Operations().LocateFrame(2));
             Operations().DeleteFrame();
         }},
        {"move frame 3 before frame 1", {}, [&] { ASSERT_TRUE(edits.MoveFrame(3, 1)); }},
        {"insert a blank frame before frame 2",
         {},
         [&] { edits.InsertPictureFrame(TBitmap(80, 60, 24), 2, TInsertedPicture::Blank); }},
        {"move and size the highlight box",
         {1},
         [&] {
             // The box belongs to recorded frame 1, which is now the third: the deletion left 1,
             // 3, 4, the move made it 4, 1, 3, and the blank frame came in after 4. The hint above
             // names the FrameID, the lookup the number.
             LocateRow(3, 3);
             frames.Edit();
             frames.Field(TFrameField::Left).SetInteger(44);
             frames.Field(TFrameField::Top).SetInteger(33);
             frames.Field(TFrameField::Width).SetInteger(12);
             frames.Field(TFrameField::Height).SetInteger(8);
             frames.Post();
         }},
        {"add a highlight box and clear a field",
         {},
         [&] {
             ASSERT_TRUE(Operations().LocateFrame(1));
             const int32_t frameId = frames.Field(TFrameField::FrameID).AsInteger();
             // The new row joins the frame by taking its number and FrameID, and needs a
             // SubFrameID of its own among that frame's rows.
             const int sub = Operations().NextSubFrameID(frameId);
             frames.Append();
             frames.Field(TFrameField::FrameNumber).SetInteger(1);
             frames.Field(TFrameField::FrameID).SetInteger(frameId);
             frames.Field(TFrameField::SubFrameID).SetInteger(sub);
             frames.Field(TFrameField::Type).SetInteger(0);
             frames.Post();
             // As a new object is placed: in order, and kept so.
             frames.SortOn(kByFrameNumberAndSubFrame);
             frames.SetAutoSort(true);
             // This row belongs to another frame than the one just extended, so a single record
             // has to cover changes in two frames.
             LocateRow(3, 2);
             frames.Edit();
             frames.Field(TFrameField::Transition).Clear();
             frames.Post();
         }},
        {"delete the first frame",
         {},
         [&] {
             ASSERT_TRUE(Operations().LocateFrame(1));
             Operations().DeleteFrame();
         }},
    };

    // states[i] is the table before step i and states[i + 1] the table after it; highest runs in
    // parallel. That makes seven snapshots for six steps.
    std::vector<TTableCells> states = {Cells(frames)};
    std::vector<std::pair<int, int>> highest = {Highest()};
    std::vector<TFrameEdit> records;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        // The recorder must exist before the edit, as it needs the former state to compare with.
        TFrameEditRecorder recorder(frames, step.touched);
        step.edit();
        records.push_back(recorder.Finish());
        EXPECT_FALSE(records.back().Empty());
        states.push_back(Cells(frames));
        highest.push_back(Highest());
        // A step that changed nothing would make its undo pass without proving anything.
        ASSERT_NE(states.back(), states[states.size() - 2]);
    }
    // Index and cursor as another lookup left them.
    Operations().NextSubFrameID(1);

    // The test and the decrement are one expression because the index is unsigned: with six
    // records it runs from 5 down to 0 and stops without wrapping round.
    for (size_t i = records.size(); i-- > 0;) {
        SCOPED_TRACE(std::string("undo ") + steps[i].label);
        records[i].Undo(frames);
        ExpectSameCells(Cells(frames), states[i]);
        EXPECT_EQ(Highest(), highest[i]);
    }
    EXPECT_EQ(frames.IndexFieldNames(), std::string(kByFrameID));
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(std::string("redo ") + steps[i].label);
        records[i].Redo(frames);
        ExpectSameCells(Cells(frames), states[i + 1]);
        EXPECT_EQ(Highest(), highest[i + 1]);
    }
}

// Nudges of frame 1's highlight box by (dx, dy), each recorded alone.
TEST_F(FrameEditRecordTest, NudgesOfOneObjectAbsorbEachOtherAndOtherEditsDoNot) {
    // Moves one object by dx under a recorder of its own. For frame 1 that is the highlight box in
    // row 3, for another frame its first object in row 2.
    const auto nudge = [&](int dx, int frameNumber = 1) {
        TFrameEditRecorder recorder(frames);
        LocateRow(frameNumber, frameNumber == 1 ? 3 : 2);
        frames.Edit();
        frames.Field(TFrameField::Left)
            .SetInteger(frames.Field(TFrameField::Left).AsInteger() + dx);
        frames.Post();
        return recorder.Finish();
    };
    const TTableCells start = Cells(frames);
    TFrameEdit run = nudge(1);
    // Three nudges take the box from 10 to 13. After two absorptions the one record spans them
    // all, so a single undo leads back to 10 and a single redo to 13.
    ASSERT_TRUE(run.Absorb(nudge(1)));
    ASSERT_TRUE(run.Absorb(nudge(1)));
    const TTableCells moved = Cells(frames);
    run.Undo(frames);
    ExpectSameCells(Cells(frames), start);
    run.Redo(frames);
    ExpectSameCells(Cells(frames), moved);

    // Another frame's edit, a frame deleted, or an edit that does not start
    // where the run ended stay steps of their own.
    EXPECT_FALSE(run.Absorb(nudge(1, 3)));
    TFrameEditRecorder deleting(frames);
    ASSERT_TRUE(Operations().LocateFrame(4));
    Operations().DeleteFrame();
    EXPECT_FALSE(run.Absorb(deleting.Finish()));
    LocateRow(1, 3);
    frames.Edit();
    // The run ended with the box at 13, but the next nudge starts from 70. Merged, an undo would
    // jump over a change that no record holds.
    frames.Field(TFrameField::Left).SetInteger(70);  // unrecorded
    frames.Post();
    EXPECT_FALSE(run.Absorb(nudge(1)));

    // Back to where it started: nothing is left to undo.
    TFrameEdit there = nudge(2);
    // The box goes from 71 to 73 and back, so the merged record begins and ends with the same
    // cells.
    ASSERT_TRUE(there.Absorb(nudge(-2)));
    EXPECT_TRUE(there.Empty());
}

TEST_F(FrameEditRecordTest, RecordKnowsWhichFramesWentAndCameAndEmptyEditsAreEmpty) {
    {
        TFrameEditRecorder recorder(frames, {1});
        LocateRow(1, 2);
        frames.Edit();
        // Posting a row counts for nothing by itself: the record is made from differing cells, and
        // here there are none.
        frames.Field(TFrameField::Left).SetInteger(5);  // the value it had
        frames.Post();
        EXPECT_TRUE(recorder.Finish().Empty());
    }
    TFrameEditRecorder recorder(frames, {2});
    ASSERT_TRUE(Operations().LocateFrame(2));
    const int32_t deletedId = frames.Field(TFrameField::FrameID).AsInteger();
    Operations().DeleteFrame();
    frames.Append();
    // Three frames are left after the deletion, so 4 is the next free number. The id 9 is one the
    // table has not held.
    frames.Field(TFrameField::FrameNumber).SetInteger(4);
    frames.Field(TFrameField::FrameID).SetInteger(9);
    frames.Field(TFrameField::SubFrameID).SetInteger(1);
    frames.Post();
    const TFrameEdit edit = recorder.Finish();
    EXPECT_EQ(edit.RemovedFrames(), std::vector<int32_t>{deletedId});
    EXPECT_EQ(edit.AddedFrames(), std::vector<int32_t>{9});
    // The frames behind the deleted one only moved: kept as numbering.
    EXPECT_EQ(edit.ChangedFrames(), (std::vector<int32_t>{deletedId, 9}));
}

// A thousand frames of three objects each, as a long recording edited.
TEST(FrameEditRecordMemoryTest, AStepKeepsTheChangedFramesAndTheNumberingOnly) {
    TFrames frames;
    frames.Open();
    TEngineSettings settings;
    TCaptureState capture;
    // The operations run on a table filled by hand, with no engine and no project file.
    TFrameOperations operations(settings, capture);
    operations.SetFramesTable(&frames);
    constexpr int kFrames = 1000;
    for (int n = 1; n <= kFrames; ++n) {
        for (int sub = 1; sub <= 4; ++sub) {
            frames.Append();
            frames.Field(TFrameField::FrameNumber).SetInteger(n);
            frames.Field(TFrameField::FrameID).SetInteger(n);
            frames.Field(TFrameField::SubFrameID).SetInteger(sub);
            frames.Field(TFrameField::Name).SetString("Frame" + std::to_string(n));
            // With 4000 rows the descriptions alone come to 1.2 million bytes, far beyond the
            // limits below, so a record that copied the whole table would fail.
            frames.Field(TFrameField::Description).SetBytes(std::string(300, 'x'));
            frames.Post();
        }
    }
    const TTableCells original = Cells(frames);
    struct Case {
        const char* label;
        std::function<void()> edit;
        size_t mostBytes;
    };
    // The limits allow 8 bytes a frame for each numbering kept, plus a fixed part for the changed
    // rows. Deleting may keep the numbering twice, 16000 + 8192 = 24192 bytes; moving an object
    // once, 8000 + 4096 = 12096.
    const Case cases[] = {
        {"delete the first frame",
         [&] {
             ASSERT_TRUE(operations.LocateFrame(1));
             operations.DeleteFrame();
         },
         2 * kFrames * 8 + 8 * 1024},
        {"move an object",
         [&] {
             ASSERT_TRUE(operations.LocateFrame(500));
             // Steps from the frame's own row to the one behind it, which is its first object.
             frames.Next();
             frames.Edit();
             frames.Field(TFrameField::Left).SetInteger(7);
             frames.Post();
         },
         kFrames * 8 + 4 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TFrameEditRecorder recorder(frames);
        c.edit();
        const TFrameEdit edit = recorder.Finish();
        EXPECT_LE(edit.ByteSize(), c.mostBytes);
        // Deleting frame 1 gives 999 other frames a new number, yet they do not count as changed.
        EXPECT_EQ(edit.ChangedFrames().size(), 1u);
        // The undo is checked and also hands the next case the original table.
        edit.Undo(frames);
        EXPECT_EQ(Cells(frames), original);
    }
}

}  // namespace
}  // namespace vidlomar
