/*
 * Exercises the edits behind the frame list: deleting, pasting, moving and inserting frames,
 * setting their format and replacing their picture. The fixture supplies the table, the files on
 * disk and a list that receives the captions, and the tests compare all of these after an edit. A
 * frame's number is its place and changes with edits, while its FrameID names its files and stays.
 * The tests also watch the flag for a complete rebuild, which has to be set by an edit that
 * changed something and left alone by one that did not.
 */
#include "editing/frame_list_edits.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "errors.h"
#include "store/editing/frame_list_fixture.h"
#include "support/file_size_limit.h"

namespace vidlomar {
namespace {

using testing::Cell;
using testing::Shade;

class FrameListEditsTest : public ::testing::Test, public testing::FrameListFixture {
  protected:
    // The flag stays set once an edit raises it, so it is cleared before each test, and again
    // before each case in the tests that loop.
    void SetUp() override { registry.SetCompleteRebuild(false); }
    bool Rebuild() { return registry.CompleteRebuild(); }
    // Captions follow the place in the list, not the FrameID: after any edit they run from Frame 1
    // without a gap.
    std::vector<std::string> Captions(int count) {
        std::vector<std::string> captions;
        for (int n = 1; n <= count; ++n)
            captions.push_back("Frame " + std::to_string(n));
        return captions;
    }
};

TEST_F(FrameListEditsTest, DeletingFramesRenumbersTheRestAndLeavesTheirFiles) {
    struct Case {
        const char* label;
        std::vector<int> deleted;  // frame numbers
        std::vector<int> left;     // FrameIDs in order
    };
    // All numbers refer to the list before the deletion. Deleting 1 and 3 must leave 2 and 4; if
    // the second number were read after renumbering, it would hit frame 4 and leave 2 and 3.
    const Case cases[] = {
        {"the middle one", {2}, {1, 3, 4}},
        {"the last one", {4}, {1, 2, 3}},
        {"several", {1, 3}, {2, 4}},
        {"every frame", {4, 3, 2, 1}, {}},
        {"one that is not there", {9}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        frames.Empty();
        // The frame count is held in the project settings apart from the table, so emptying the
        // table does not reset it.
        engine.Settings().Project().Frames = 0;
        registry.SetCompleteRebuild(false);
        AddFrames({1, 2, 3, 4});
        AddObject(2, TObjectKind::Caption);
        // Comes to 0 for the number that is not there, which must delete nothing and raise no
        // rebuild.
        const int gone = 4 - static_cast<int>(c.left.size());
        EXPECT_EQ(edits.DeleteFrames(c.deleted), gone);
        EXPECT_EQ(FrameIds(), c.left);
        EXPECT_EQ(edits.FrameCount(), static_cast<int>(c.left.size()));
        EXPECT_EQ(list.captions, Captions(static_cast<int>(c.left.size())));
        EXPECT_EQ(Rebuild(), gone > 0);
        for (const int id : {1, 2, 3, 4})
            EXPECT_TRUE(Exists(id, kFramePictureExt)) << id;
    }
}

TEST_F(FrameListEditsTest, NewFramesNeverTakeTheIdOfFilesLeftOnDisk) {
    AddFrames({1, 2, 3});
    edits.DeleteFrames({3});
    // Frame 3's picture stays for an undo, and its audio with it.
    EXPECT_EQ(edits.FreshFrameId(), 4);
    // A single audio file is enough to block an id, even with no picture beside it.
    std::ofstream(Folder() + "Frame4.mp3") << "ID3";
    EXPECT_EQ(edits.FreshFrameId(), 5);
}

TEST_F(FrameListEditsTest, PasteCopiesTheFrameWithItsObjectsBeforeOrAfter) {
    struct Case {
        const char* label;
        int copied, selected;
        bool atEnd;
        int pastedAs;            // the copy's number
        std::vector<int> order;  // FrameIDs, 4 being the copy
    };
    // The copy goes before the selected frame. It is appended when that frame is the last, when
    // nothing is selected, or when the end is asked for.
    const Case cases[] = {
        {"before the selected frame", 2, 1, false, 1, {4, 1, 2, 3}},
        {"before the middle", 3, 2, false, 2, {1, 4, 2, 3}},
        {"with the last selected it appends", 1, 3, false, 4, {1, 2, 3, 4}},
        {"at the end", 2, 3, true, 4, {1, 2, 3, 4}},
        {"nothing selected appends", 2, 0, false, 4, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        frames.Empty();
        engine.Settings().Project().Frames = 0;
        // The copy's files from the case before would block id 4, and the next copy would get 5
        // instead.
        for (const int id : {4})
            for (const std::string_view ext : {kFramePictureExt, kThumbnailExt})
                std::filesystem::remove(File(id, ext));
        AddFrames({1, 2, 3});
        // The caption is linked to the click box through the value returned here. With the frame's
        // own row the source has four rows: frame, click box, caption, text entry box.
        const int32_t box = AddObject(c.copied, TObjectKind::ClickBox);
        AddObject(c.copied, TObjectKind::Caption, box);
        AddObject(c.copied, TObjectKind::TextEntryBox);
        registry.SetCompleteRebuild(false);

        ASSERT_EQ(edits.PasteFrame(c.copied, c.selected, c.atEnd), c.pastedAs);
        EXPECT_EQ(FrameIds(), c.order);
        EXPECT_EQ(edits.FrameCount(), 4);
        EXPECT_EQ(list.captions, Captions(4));
        EXPECT_TRUE(Rebuild());
        // The fixture shades each picture with ten times its id, so the shade tells which frame
        // was copied.
        EXPECT_EQ(ReadFramePictureFile(File(4, kFramePictureExt)),
                  Shade(static_cast<uint8_t>(10 * c.copied)));

        const auto source = RowsOf(c.copied);
        const auto copy = RowsOf(4);
        ASSERT_EQ(copy.size(), 4u);
        for (size_t i = 0; i < copy.size(); ++i) {
            SCOPED_TRACE(i);
            const int32_t sub = std::get<int32_t>(Cell(copy[i], TFrameField::SubFrameID));
            EXPECT_EQ(Cell(copy[i], TFrameField::Name), TValue("Frame4." + std::to_string(sub)));
            EXPECT_EQ(Cell(copy[i], TFrameField::Type), Cell(source[i], TFrameField::Type));
            // No audio, except the text colour of the text entry box.
            EXPECT_EQ(Cell(copy[i], TFrameField::MP3Time), TValue(i == 3 ? 7.0 : -1.0));
            // Unique ids must be new, or a link could mean the object in the source as well as the
            // one in the copy.
            EXPECT_NE(Cell(copy[i], TFrameField::UniqueID), Cell(source[i], TFrameField::UniqueID));
        }
        // The caption follows its click box into the copy.
        EXPECT_EQ(Cell(copy[2], TFrameField::Link), Cell(copy[1], TFrameField::UniqueID));
    }
}

TEST_F(FrameListEditsTest, PasteOfNothingOrAMissingFrameChangesNothing) {
    AddFrames({1, 2});
    // None selected, zero and one past the last frame: each gives no number and leaves the rebuild
    // flag alone.
    for (const int copied : {-1, 0, 3}) {
        EXPECT_EQ(edits.PasteFrame(copied, 1, false), std::nullopt);
        EXPECT_EQ(FrameIds(), (std::vector<int>{1, 2}));
        EXPECT_FALSE(Rebuild());
    }
}

TEST_F(FrameListEditsTest, AFrameOfManyObjectsIsCopiedWhole) {
    AddFrames({1});
    for (int i = 0; i < 60; ++i)
        AddObject(1, TObjectKind::HighlightBox);
    ASSERT_EQ(edits.PasteFrame(1, 1, true), 2);
    // The 60 objects and the frame's own row.
    EXPECT_EQ(RowsOf(2).size(), 61u);
}

TEST_F(FrameListEditsTest, MovingAFrameShiftsTheFramesBetween) {
    struct Case {
        int source, target;
        bool moved;
        std::vector<int> order;
    };
    // The target is the number the frame has after the move, in both directions: moving 2 to 4
    // gives 1, 3, 4, 2, 5. A move onto itself, or from a number that does not exist, is refused.
    const Case cases[] = {
        {5, 2, true, {1, 5, 2, 3, 4}},  {2, 4, true, {1, 3, 4, 2, 5}},
        {1, 5, true, {2, 3, 4, 5, 1}},  {5, 1, true, {5, 1, 2, 3, 4}},
        {3, 3, false, {1, 2, 3, 4, 5}}, {6, 1, false, {1, 2, 3, 4, 5}},
        {0, 1, false, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " to " + std::to_string(c.target));
        frames.Empty();
        engine.Settings().Project().Frames = 0;
        registry.SetCompleteRebuild(false);
        AddFrames({1, 2, 3, 4, 5});
        // Frames 5 and 2 are both moved below, and with an object each they consist of more than
        // one row.
        AddObject(5, TObjectKind::Image);
        AddObject(2, TObjectKind::Caption);
        EXPECT_EQ(edits.MoveFrame(c.source, c.target), c.moved);
        EXPECT_EQ(FrameIds(), c.order);
        EXPECT_EQ(Rebuild(), c.moved);
    }
}

TEST_F(FrameListEditsTest, InsertedFramesTakeTheirPlaceKindAndPointer) {
    struct Case {
        const char* label;
        int before;
        TInsertedPicture kind;
        int number;
        std::vector<int> order;
        int format;
        bool fullColor;
        int pointerOf;  // FrameID whose pointer it takes
    };
    // A new frame takes the pointer position of the frame it is put before, or of the last frame
    // when it is appended, which a 0 asks for. Blank and coloured frames get full colour; only the
    // JPEG picture gets format 1.
    const Case cases[] = {
        {"picture before frame 2", 2, TInsertedPicture::Picture, 2, {1, 4, 2, 3}, 0, false, 2},
        {"JPEG first", 1, TInsertedPicture::JpegPicture, 1, {4, 1, 2, 3}, 1, false, 1},
        {"blank at the end", 0, TInsertedPicture::Blank, 4, {1, 2, 3, 4}, 0, true, 3},
        {"coloured before the last", 3, TInsertedPicture::Coloured, 3, {1, 2, 4, 3}, 0, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        frames.Empty();
        engine.Settings().Project().Frames = 0;
        for (const std::string_view ext : {kFramePictureExt, kThumbnailExt})
            std::filesystem::remove(File(4, ext));
        AddFrames({1, 2, 3});
        AddObject(2, TObjectKind::Caption);
        registry.SetCompleteRebuild(false);
        EXPECT_EQ(edits.InsertPictureFrame(Shade(99), c.before, c.kind), c.number);
        EXPECT_EQ(FrameIds(), c.order);
        EXPECT_EQ(edits.FrameCount(), 4);
        EXPECT_EQ(list.captions, Captions(4));
        EXPECT_TRUE(Rebuild());
        EXPECT_EQ(ReadFramePictureFile(File(4, kFramePictureExt)), Shade(99));
        EXPECT_TRUE(Exists(4, kThumbnailExt));
        const auto row = RowsOf(4).at(0);
        EXPECT_EQ(Cell(row, TFrameField::Format), TValue(c.format));
        EXPECT_EQ(Cell(row, TFrameField::FullColor), TValue(c.fullColor));
        // The fixture places each pointer at twice and three times the frame's id: before frame 2
        // the new frame gets 4 and 6.
        EXPECT_EQ(Cell(row, TFrameField::MouseX), TValue(c.pointerOf * 2));
        EXPECT_EQ(Cell(row, TFrameField::MouseY), TValue(c.pointerOf * 3));
        EXPECT_EQ(Cell(row, TFrameField::MouseActive), TValue(false));
    }
}

TEST_F(FrameListEditsTest, TheFrameFormatMenuSetsFormatAndFullColor) {
    AddFrames({1, 2});
    struct Case {
        TFrameFormatChoice choice;
        int format;
        bool fullColor;
    };
    const Case cases[] = {
        {TFrameFormatChoice::OptimisedColours, 0, true},
        {TFrameFormatChoice::Standard, 0, false},
        {TFrameFormatChoice::Jpeg, 1, false},
        {TFrameFormatChoice::HighQuality, 2, false},
    };
    // The choices are set one after another on the same frame, so each must write both fields.
    // Standard, for instance, has to take back the full colour that the choice before it set.
    for (const Case& c : cases) {
        registry.SetCompleteRebuild(false);
        ASSERT_TRUE(edits.SetFrameFormat(2, c.choice));
        const auto row = RowsOf(2).at(0);
        EXPECT_EQ(Cell(row, TFrameField::Format), TValue(c.format));
        EXPECT_EQ(Cell(row, TFrameField::FullColor), TValue(c.fullColor));
        EXPECT_EQ(edits.FrameFormat(2), c.choice);
        EXPECT_TRUE(Rebuild());
    }
    EXPECT_EQ(Cell(RowsOf(1).at(0), TFrameField::Format), TValue());  // the other frame stays
    EXPECT_FALSE(edits.SetFrameFormat(3, TFrameFormatChoice::Jpeg));
    EXPECT_EQ(edits.FrameFormat(3), std::nullopt);
}

TEST_F(FrameListEditsTest, AFullDiskWhileAPictureIsRewrittenLeavesTheOldPicture) {
    AddFrames({1, 2});
    // The old thumbnail is kept as raw bytes, to show that a failed rewrite did not touch it
    // either.
    const std::string thumbnail =
        home.ReadFile(std::filesystem::relative(File(2, kThumbnailExt), home.Path()).string());
    {
        // Files may not grow past 64 bytes while this object lives, so writing the picture fails
        // partway. The block ends the limit before the files are read and written again.
        const testing::FileSizeLimit full(64);
        EXPECT_THROW(edits.ReplaceFramePicture(2, Shade(200, 300, 200)), TFileError);
    }
    EXPECT_EQ(ReadFramePictureFile(File(2, kFramePictureExt)), Shade(20));
    EXPECT_EQ(home.ReadFile(std::filesystem::relative(File(2, kThumbnailExt), home.Path())),
              thumbnail);
    // A failed replacement changed nothing, so it must not ask for a rebuild.
    EXPECT_FALSE(Rebuild());

    ASSERT_TRUE(edits.ReplaceFramePicture(2, Shade(200)));
    EXPECT_EQ(ReadFramePictureFile(File(2, kFramePictureExt)), Shade(200));
    // The thumbnail is drawn anew with the picture, at 68 x 60.
    EXPECT_EQ(LoadBmpFile(File(2, kThumbnailExt)), Shade(200, 68, 60));
    EXPECT_TRUE(Rebuild());
    EXPECT_FALSE(edits.ReplaceFramePicture(3, Shade(1)));
}

TEST_F(FrameListEditsTest, AFullDiskWhileInsertingInsertsNothing) {
    AddFrames({1, 2});
    {
        const testing::FileSizeLimit full(64);
        EXPECT_THROW(edits.InsertPictureFrame(Shade(1, 300, 200), 1, TInsertedPicture::Picture),
                     TFileError);
    }
    // The write fails before the list is touched: no row, no higher count, and no partial picture
    // under the id 3 that the new frame would have taken.
    EXPECT_EQ(FrameIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(edits.FrameCount(), 2);
    EXPECT_FALSE(Exists(3, kFramePictureExt));
}

TEST_F(FrameListEditsTest, LocateSelectedFrameRenumbersOnceWhenTheNumberIsMissing) {
    AddFrames({1, 2, 3});
    // A gap: frame 2 numbered 5.
    frames.SetIndexFieldNames(kByFrameID);
    frames.FindKey({2});
    frames.Edit();
    // The numbers are now 1, 5 and 3 for ids 1, 2 and 3, so nobody has number 2.
    frames.Field(TFrameField::FrameNumber).SetInteger(5);
    frames.Post();
    EXPECT_FALSE(edits.LocateSelectedFrame(0));
    // Number 2 is not found at first, so the frames are renumbered and searched again. The order
    // is not that of the old numbers, as 1, 3, 5 would have put frame 3 in second place.
    ASSERT_TRUE(edits.LocateSelectedFrame(2));
    EXPECT_EQ(frames.Field(TFrameField::FrameID).AsInteger(), 2);
    // Three frames never reach number 4, so the search fails even after renumbering.
    EXPECT_FALSE(edits.LocateSelectedFrame(4));
}

}  // namespace
}  // namespace vidlomar
