/*
 * Runs an in-memory table through its cursor: rows are entered, ordered by an index or a sort,
 * narrowed by a range and walked, and the order found is compared as text. The fixture gives each
 * test its own open, empty table of three integer fields, so no rows pass between tests. The
 * walking helpers move the same single cursor that the tests position, so a test that cares where
 * the cursor stands checks it before it walks.
 */
#include "table/mem_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/table_error.h"

namespace vidlomar {
namespace {

// Rows are named "frame.sub" in the expectations.
class MemTableTest : public ::testing::Test {
  protected:
    // Fields have to be defined before Open, because an open table refuses AddField. The order
    // here fixes their positions: FrameNumber is 0, SubFrameID is 1 and FrameID is 2.
    void SetUp() override {
        table.AddField("FrameNumber", TFieldType::Integer);
        table.AddField("SubFrameID", TFieldType::Integer);
        table.AddField("FrameID", TFieldType::Integer);
        table.Open();
    }

    void Add(int frame, int sub, int id = 0) {
        table.Append();
        Set(frame, sub, id);
        table.Post();
    }
    // Works only while the table is editing or inserting; in browse state the field setters throw
    // TTableError. It writes all three fields, so leaving out the id stores 0 over whatever the
    // row held.
    void Set(int frame, int sub, int id = 0) {
        table.FieldByName("FrameNumber").SetInteger(frame);
        table.FieldByName("SubFrameID").SetInteger(sub);
        table.FieldByName("FrameID").SetInteger(id);
    }
    std::string Current() {
        return std::to_string(table.FieldByName("FrameNumber").AsInteger()) + "." +
               std::to_string(table.FieldByName("SubFrameID").AsInteger());
    }
    // Relies on Next reaching the last row without raising Eof; only a further Next does that. If
    // Eof rose on arrival, the last row would be missing from the result. The cursor is left at
    // the end.
    std::vector<std::string> Walk() {
        std::vector<std::string> rows;
        for (table.First(); !table.Eof(); table.Next())
            rows.push_back(Current());
        return rows;
    }
    // Last raises Eof at once but not Bof while rows remain, so the loop still visits the last row
    // and stops only when Prior is tried on the first.
    std::vector<std::string> WalkBack() {
        std::vector<std::string> rows;
        for (table.Last(); !table.Bof(); table.Prior())
            rows.push_back(Current());
        return rows;
    }

    TMemTable table;
};

using Rows = std::vector<std::string>;

TEST_F(MemTableTest, FindKeyLandsOnTheFirstRowOfEqualKeysInTableOrder) {
    Add(3, 1);
    Add(1, 1);
    Add(3, 2);
    Add(2, 1);
    // The name is given in lower case to show that index fields are matched without regard to
    // case. Frames 3.1 and 3.2 tie on this index and keep the order in which they were added.
    table.SetIndexFieldNames("framenumber");
    EXPECT_EQ(Walk(), (Rows{"1.1", "2.1", "3.1", "3.2"}));
    ASSERT_TRUE(table.FindKey({3}));
    EXPECT_EQ(Current(), "3.1");
    table.Next();
    EXPECT_EQ(Current(), "3.2");
    EXPECT_FALSE(table.FindKey({4}));
    EXPECT_EQ(Current(), "3.2");        // a miss stays put
    EXPECT_TRUE(table.FindKey({"2"}));  // key text converts to the field's type
    EXPECT_EQ(Current(), "2.1");
}

TEST_F(MemTableTest, RangeOnAMissingKeyEmptiesTheWalkAndCancelShowsAllAgain) {
    Add(1, 1, 10);
    Add(1, 2, 10);
    Add(2, 1, 20);
    table.SetIndexFieldNames("FrameID");
    // 15 falls between the stored ids 10 and 20, so the range holds no row, and both end flags are
    // set together.
    table.SetRange({15}, {15});
    EXPECT_TRUE(table.Eof());
    EXPECT_TRUE(table.Bof());
    EXPECT_EQ(table.RecordCount(), 0);
    // With no current row a field reads as null instead of throwing.
    EXPECT_TRUE(table.FieldByName("FrameID").IsNull());
    EXPECT_EQ(Walk(), Rows{});
    table.CancelRange();
    EXPECT_EQ(Current(), "1.1");
    EXPECT_EQ(Walk(), (Rows{"1.1", "1.2", "2.1"}));
}

TEST_F(MemTableTest, RangeIsInclusiveAndMayNameOnlyLeadingIndexFields) {
    // Sub 2 goes in before sub 1, so the table order (1.2, 1.1, 2.2, ...) differs from the index
    // order and a walk that ignored the index would show.
    for (int frame = 1; frame <= 4; ++frame) {
        Add(frame, 2);
        Add(frame, 1);
    }
    table.SetIndexFieldNames("FrameNumber;SubFrameID");
    // The index has two fields but each bound gives one, so only the frame is compared: every sub
    // of frames 2 and 3 is inside.
    table.SetRange({2}, {3});
    EXPECT_EQ(Current(), "2.1");
    EXPECT_EQ(Walk(), (Rows{"2.1", "2.2", "3.1", "3.2"}));
    EXPECT_EQ(WalkBack(), (Rows{"3.2", "3.1", "2.2", "2.1"}));
    // Full keys are compared field by field: 1.1 lies below (1, 2) and 3.2 above (3, 1), which
    // leaves four of the eight rows.
    table.SetRange({1, 2}, {3, 1});
    EXPECT_EQ(Walk(), (Rows{"1.2", "2.1", "2.2", "3.1"}));
    EXPECT_EQ(table.RecordCount(), 4);
    EXPECT_FALSE(table.FindKey({4}));  // outside the range
    // Changing the index lifts the range.
    table.SetIndexFieldNames("SubFrameID");
    EXPECT_EQ(table.RecordCount(), 8);
}

TEST_F(MemTableTest, CursorFlagsAtTheEnds) {
    table.First();
    EXPECT_TRUE(table.Bof() && table.Eof());
    EXPECT_FALSE(table.HasCurrentRow());
    Add(1, 1);
    Add(2, 1);
    table.First();
    EXPECT_TRUE(table.Bof());
    EXPECT_FALSE(table.Eof());
    // Moving back from the first row only keeps Bof set; the row stays current. Next on the last
    // row mirrors this with Eof.
    table.Prior();
    EXPECT_TRUE(table.Bof());
    EXPECT_EQ(Current(), "1.1");
    table.Last();
    EXPECT_TRUE(table.Eof());
    table.Next();
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(Current(), "2.1");
}

TEST_F(MemTableTest, InsertGoesBeforeTheCurrentRowAndIndexTiesFollowIt) {
    Add(1, 1);
    Add(2, 1);
    Add(3, 1);
    table.First();
    table.Next();
    // The cursor is on 2.1 here, so the new row lands between 1.1 and 2.1.
    table.Insert();
    Set(3, 9);
    table.Post();
    EXPECT_EQ(Current(), "3.9");
    EXPECT_EQ(Walk(), (Rows{"1.1", "3.9", "2.1", "3.1"}));
    // Equal keys follow the table order, where 3.9 now precedes 3.1.
    table.SetIndexFieldNames("FrameNumber");
    EXPECT_EQ(Walk(), (Rows{"1.1", "2.1", "3.9", "3.1"}));
    // On an empty table Insert appends.
    table.Empty();
    table.Insert();
    Set(7, 1);
    table.Post();
    EXPECT_EQ(Walk(), (Rows{"7.1"}));
}

TEST_F(MemTableTest, DeleteMakesTheNextRowCurrentAndTheLastSetsEof) {
    Add(1, 1);
    Add(2, 1);
    Add(3, 1);
    table.SetIndexFieldNames("FrameNumber");
    table.FindKey({2});
    table.Delete();
    EXPECT_EQ(Current(), "3.1");
    EXPECT_FALSE(table.Eof());
    // This removes 3.1, the last row. There is no next row to take over, so the cursor falls back
    // to 1.1 and Eof is set.
    table.Delete();
    EXPECT_EQ(Current(), "1.1");
    EXPECT_TRUE(table.Eof());
    table.Delete();
    EXPECT_FALSE(table.HasCurrentRow());
    EXPECT_THROW(table.Delete(), TTableError);
}

TEST_F(MemTableTest, PendingEditsArePostedByNavigationAndNewRows) {
    Add(1, 1);
    Add(2, 1);
    table.First();
    table.Edit();
    table.FieldByName("SubFrameID").SetInteger(5);
    // Leaving the row posts the edit, so 1.1 becomes 1.5 without a call to Post.
    table.Next();
    EXPECT_EQ(table.State(), TTableState::Browse);
    table.Append();
    Set(3, 1);
    table.SetIndexFieldNames("FrameNumber");  // posts the new row
    EXPECT_EQ(Walk(), (Rows{"1.5", "2.1", "3.1"}));
    table.First();
    table.Edit();
    table.FieldByName("SubFrameID").SetInteger(8);
    table.Cancel();
    EXPECT_EQ(Current(), "1.5");
    // Delete while inserting drops the new row only.
    table.Append();
    table.Delete();
    EXPECT_EQ(table.RecordCount(), 3);
    // The table is back in browse state after the delete, so a field no longer accepts a value.
    EXPECT_THROW(table.FieldByName("SubFrameID").SetInteger(1), TTableError);
}

TEST_F(MemTableTest, NewRowEventRunsBeforePostOnAppendAndInsert) {
    int calls = 0;
    // The handler runs when the table has already entered Insert state, so it can fill in fields,
    // and values assigned later by the caller would replace them.
    table.SetNewRowHandler([&](TMemTable& t) {
        ++calls;
        EXPECT_EQ(t.State(), TTableState::Insert);
        t.FieldByName("SubFrameID").SetInteger(1);
    });
    table.Append();
    table.FieldByName("FrameNumber").SetInteger(1);
    table.Post();
    // The cursor is on 1.1, so the new row goes in front of it. Its frame is never assigned and
    // reads as 0, which gives 0.1.
    table.Insert();
    table.Post();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Walk(), (Rows{"0.1", "1.1"}));
}

TEST_F(MemTableTest, BookmarksFollowTheirRowThroughInsertsDeletesAndSorts) {
    Add(3, 1);
    Add(1, 1);
    Add(2, 1);
    table.First();
    table.Next();
    const TBookmark one = table.GetBookmark();
    table.Last();
    const TBookmark two = table.GetBookmark();
    table.First();
    // Inserting at the front shifts both bookmarked rows and the sort moves them again, so a
    // bookmark that held a row position would now lead to the wrong row.
    table.Insert();
    Set(9, 9);
    table.Post();
    table.SortOn("FrameNumber");
    table.First();
    table.Delete();  // 1.1 goes
    table.GotoBookmark(two);
    EXPECT_EQ(Current(), "2.1");
    EXPECT_FALSE(table.BookmarkValid(one));
    EXPECT_THROW(table.GotoBookmark(one), TTableError);
    table.Empty();
    EXPECT_FALSE(table.BookmarkValid(two));
}

TEST_F(MemTableTest, AutomaticSortPlacesPostedRowsInTheOrderOfTheLastSort) {
    Add(2, 1);
    Add(1, 2);
    Add(1, 1);
    // Off: rows stay where they are added.
    Add(1, 3);
    EXPECT_EQ(Walk(), (Rows{"2.1", "1.2", "1.1", "1.3"}));
    table.SortOn("FrameNumber;SubFrameID");
    EXPECT_EQ(Walk(), (Rows{"1.1", "1.2", "1.3", "2.1"}));
    // No key is given here: later posts use the fields of the last SortOn. That places 1.4 between
    // 1.3 and 2.1.
    table.SetAutoSort(true);
    Add(1, 4);
    EXPECT_EQ(Walk(), (Rows{"1.1", "1.2", "1.3", "1.4", "2.1"}));
    // An edited key moves its row; the cursor goes with it.
    table.First();
    table.Edit();
    // 1.1 turns into 3.1 and moves from the front to the end on Post, so Prior then reaches 2.1.
    table.FieldByName("FrameNumber").SetInteger(3);
    table.Post();
    EXPECT_EQ(Current(), "3.1");
    table.Prior();
    EXPECT_EQ(Current(), "2.1");
    EXPECT_EQ(Walk(), (Rows{"1.2", "1.3", "1.4", "2.1", "3.1"}));
}

TEST_F(MemTableTest, TakeRowsMovesTheRowsInTableOrderAndLeavesTheSourceEmpty) {
    Add(9, 9);
    const TBookmark old = table.GetBookmark();
    TMemTable source;
    // The names differ from those of the receiving table while the types agree position by
    // position, which is enough for TakeRows.
    source.AddField("frame", TFieldType::Integer);
    source.AddField("sub", TFieldType::Integer);
    source.AddField("id", TFieldType::Integer);
    source.Open();
    for (const int frame : {2, 1, 3}) {
        source.Append();
        source.Field(0).SetInteger(frame);
        source.Field(1).SetInteger(1);
        source.Post();
    }
    source.SetIndexFieldNames("frame");  // the table order is taken, not the index's
    source.Append();                     // a pending row is dropped
    table.SetIndexFieldNames("FrameNumber");
    // The receiver's own index stays in force over the new rows; clearing it below reveals the
    // source's table order 2, 1, 3.
    table.TakeRows(source);
    EXPECT_EQ(Walk(), (Rows{"1.1", "2.1", "3.1"}));
    table.SetIndexFieldNames("");
    EXPECT_EQ(Walk(), (Rows{"2.1", "1.1", "3.1"}));
    EXPECT_FALSE(table.BookmarkValid(old));
    EXPECT_EQ(source.RecordCount(), 0);
    EXPECT_EQ(source.State(), TTableState::Browse);

    TMemTable other;
    other.AddField("text", TFieldType::String);
    other.Open();
    // One text field does not match three integer fields. The refusal comes before the old rows
    // are touched, so all three remain.
    EXPECT_THROW(table.TakeRows(other), TTableError);
    EXPECT_EQ(table.RecordCount(), 3);
}

TEST_F(MemTableTest, FieldsAreFoundWithoutLetterCaseAndDefinedOnlyWhileClosed) {
    EXPECT_EQ(table.FieldIndex("SUBFRAMEid"), 1);
    EXPECT_EQ(table.FieldIndex("Missing"), -1);
    EXPECT_THROW(table.FieldByName("Missing"), TTableError);
    EXPECT_THROW(table.AddField("Late", TFieldType::Integer), TTableError);
    table.Close();
    EXPECT_THROW(table.First(), TTableError);
    // Closing keeps the field definitions, so this name still collides with FrameNumber, again
    // whatever its case.
    EXPECT_THROW(table.AddField("framenumber", TFieldType::Integer), TTableError);
    table.AddField("Late", TFieldType::Integer);
    table.Open();
    EXPECT_EQ(table.FieldCount(), 4);
}

TEST_F(MemTableTest, ListenersAreQuietWhileControlsAreDisabled) {
    int changes = 0;
    // Only changes of kind Rows are counted, and entering and posting one row counts as one.
    const int id = table.AddChangeListener([&](TTableChange change) {
        if (change == TTableChange::Rows)
            ++changes;
    });
    Add(1, 1);
    EXPECT_EQ(changes, 1);
    {
        // The block bounds the quiet period: the held-back report is delivered when this object is
        // destroyed.
        TControlsDisabled quiet(table);
        Add(2, 1);
        Add(3, 1);
        EXPECT_EQ(changes, 1);
    }
    EXPECT_EQ(changes, 2);  // one report for the whole batch
    table.RemoveChangeListener(id);
    Add(4, 1);
    EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace vidlomar
