/*
 * Checks how objects on a frame are restacked, which commands each kind offers, and how one object
 * is attached to another. Stacking order is carried by SubFrameID, and an object's Name is built
 * from it, so a move renumbers and renames rows. The tests therefore follow objects by something
 * that stays with the row: a Description label or a unique id. Names returned by an operation
 * replace the ones passed in, which may by then belong to another object.
 */
#include "editing/object_stacking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/object_kinds.h"
#include "editing/object_links.h"
#include "editing/object_lookup.h"
#include "frames/frames.h"
#include "store/editing/object_fixture.h"

namespace vidlomar {
namespace {

using Kind = TObjectKind;

class ObjectStackingTest : public ::testing::Test, protected testing::ObjectFixture {};

// Four highlight boxes A..D on frame 2, back to front, told apart by Description.
void AddFour(testing::ObjectFixture& f) {
    // Add returns the new object's name and LocateObject moves the table to that row, so the edit
    // lands on it. The labels stay with their rows while names change. A failed ASSERT here leaves
    // only this helper, not the calling test.
    for (const char* label : {"A", "B", "C", "D"}) {
        ASSERT_TRUE(LocateObject(f.frames, f.Add(Kind::HighlightBox)));
        f.frames.Edit();
        f.frames.Field(TFrameField::Description).SetString(label);
        f.frames.Post();
    }
}

// The labels back to front, each with its SubFrameID, checking each row's Name.
std::string Order(testing::ObjectFixture& f) {
    // Four untouched boxes give "A2B3C4D5": numbers start at 2 because 1 is the frame's own row.
    std::string order;
    for (const TPlacedObject& o : FrameObjects(f.frames, 20)) {
        // A row that was renumbered but kept its old Name fails here, even when the order is
        // right.
        EXPECT_EQ(o.name, ObjectName(20, o.subFrameId));
        f.frames.GotoBookmark(o.row);
        order += f.frames.Field(TFrameField::Description).AsString() + std::to_string(o.subFrameId);
    }
    return order;
}

TEST_F(ObjectStackingTest, EachCommandMovesTheObjectAndRenamesWhatMoved) {
    struct Case {
        const char* object;  // by its first place
        TStacking command;
        const char* order;
        const char* newName;
    };
    // In the first case Frame20.4 is C. Sent to the back it takes 2, A and B shift up to 3 and 4,
    // and D keeps 5, giving "C2A3B4D5". An object already at the end it is sent towards keeps its
    // name, and the order stays as it was.
    const std::vector<Case> cases = {
        {"Frame20.4", TStacking::SendToBack, "C2A3B4D5", "Frame20.2"},
        {"Frame20.2", TStacking::SendToBack, "A2B3C4D5", "Frame20.2"},
        {"Frame20.3", TStacking::BringToFront, "A2C3D4B5", "Frame20.5"},
        {"Frame20.5", TStacking::BringToFront, "A2B3C4D5", "Frame20.5"},
        {"Frame20.3", TStacking::BringForward, "A2C3B4D5", "Frame20.4"},
        {"Frame20.5", TStacking::BringForward, "A2B3C4D5", "Frame20.5"},  // the front one
        {"Frame20.4", TStacking::SendBackward, "A2C3B4D5", "Frame20.3"},
        {"Frame20.2", TStacking::SendBackward, "A2B3C4D5", "Frame20.2"},  // the back one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " " + std::to_string(static_cast<int>(c.command)));
        // Each case gets a project of its own, since the names in the table refer to the starting
        // order and an earlier command would have shifted them.
        testing::ObjectFixture f;
        AddFour(f);
        EXPECT_EQ(ChangeStacking(f.frames, c.object, c.command), c.newName);
        EXPECT_EQ(Order(f), c.order);
    }
}

TEST_F(ObjectStackingTest, GapsLeftByDeletionsDoNotReachTheFrameRow) {
    AddFour(*this);
    ASSERT_TRUE(LocateObject(frames, "Frame20.2"));
    frames.Delete();  // B3 C4 D5 stay
    // B is already the backmost object, so it must not slide into the free number 2, let alone
    // trade places with the frame row at 1.
    EXPECT_EQ(ChangeStacking(frames, "Frame20.3", TStacking::SendBackward), "Frame20.3");
    EXPECT_EQ(Order(*this), "B3C4D5");
    // D takes the free 2, while B and C each move up by one to 4 and 5. The gap is now at 3
    // instead.
    EXPECT_EQ(ChangeStacking(frames, "Frame20.5", TStacking::SendToBack), "Frame20.2");
    EXPECT_EQ(Order(*this), "D2B4C5");
    // D moves up one to 3 and B, the next object in front, drops to 2, although its number was 4
    // and not 3.
    EXPECT_EQ(ChangeStacking(frames, "Frame20.2", TStacking::BringForward), "Frame20.3");
    EXPECT_EQ(Order(*this), "B2D3C5");
    // An unknown name yields an empty string rather than an error.
    EXPECT_TRUE(ChangeStacking(frames, "Frame20.9", TStacking::BringForward).empty());
}

TEST_F(ObjectStackingTest, StackingAttachAndMergeAreOfferedByKind) {
    struct Case {
        Kind kind;
        int fill;
        bool stacking, attach, merge;
    };
    // For captions the fill decides too: only fill 0 offers stacking. The kind cast from 2 is
    // offered stacking and attaching but no merging, and its name is the Arabic for "the object".
    const std::vector<Case> cases = {
        {Kind::HighlightBox, 0, true, true, false},
        {Kind::Image, 0, true, true, true},
        {Kind::ClickBox, 0, true, true, false},
        {Kind::Caption, 0, true, false, false},
        {Kind::Caption, 1, false, false, false},
        {Kind::Caption, 2, false, false, false},
        {Kind::TextEntryBox, 0, false, true, false},
        {Kind::RolloverCaption, 0, false, false, false},
        {Kind::RolloverImage, 0, true, true, true},
        {Kind::RolloverArea, 0, true, false, false},
        {static_cast<Kind>(2), 0, true, true, false},
    };
    for (const Case& c : cases) {
        const int type = static_cast<int>(c.kind);
        SCOPED_TRACE(std::to_string(type) + "/" + std::to_string(c.fill));
        EXPECT_EQ(OffersStacking(type, c.fill), c.stacking);
        EXPECT_EQ(OffersAttach(type), c.attach);
        EXPECT_EQ(OffersMerge(type), c.merge);
    }
    EXPECT_EQ(ObjectKindName(2), "الكائن");
}

TEST_F(ObjectStackingTest, TheAttachListNamesTheOtherObjectsByKindAndNumber) {
    // Seen from the image, the list must leave out the image itself, the linked caption and the
    // box on frame 3. That leaves the two boxes, numbered within their kind, so the image between
    // them does not use up a number.
    const std::string first = Add(Kind::HighlightBox);
    const std::string image = Add(Kind::Image);
    const std::string second = Add(Kind::HighlightBox);
    const std::string feedback = AddLinked(Kind::Caption, first, 2);
    Add(Kind::HighlightBox, 3);  // another frame
    // A row that lost its identity gets one when the list is made.
    ASSERT_TRUE(LocateObject(frames, second));
    frames.Edit();
    frames.Field(TFrameField::UniqueID).SetInteger(0);
    frames.Post();

    // The id source is passed in so the test knows the new id. It is written back to the row as
    // well as returned, since a link to an id that no row holds would lead nowhere.
    std::vector<TAttachChoice> choices = AttachChoices(frames, image, [] { return 4242; });
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].label, "HighlightBox 1");
    EXPECT_EQ(choices[0].uniqueId, Object(first).uniqueId);
    EXPECT_EQ(choices[1].label, "HighlightBox 2");
    EXPECT_EQ(choices[1].uniqueId, 4242);
    EXPECT_EQ(Object(second).uniqueId, 4242);
    EXPECT_FALSE(choices[0].ticked || choices[1].ticked);

    ASSERT_TRUE(AttachObject(frames, image, 4242));
    EXPECT_EQ(Object(image).link, 4242);
    choices = AttachChoices(frames, image);
    EXPECT_TRUE(choices[1].ticked);
    // Id 0 removes the link, so the field reads as absent and not as a link to 0.
    ASSERT_TRUE(AttachObject(frames, image, 0));
    EXPECT_FALSE(Object(image).link.has_value());
    EXPECT_FALSE(AttachObject(frames, "Frame20.99", 1));

    // Numbers count per kind: the caption is the fourth object added to the frame but the first
    // caption.
    EXPECT_EQ(ObjectLabel(frames, image), "صورة 1");
    EXPECT_EQ(ObjectHint(frames, second), "HighlightBox 2 (100x100)");
    EXPECT_EQ(ObjectLabel(frames, feedback), "تسمية توضيحية 1");

    // The upper bound is exclusive, and 0 is left out because it stands for "no id" in a row and
    // "no link" when attaching.
    const int32_t drawn = RandomAttachIdSource()();
    EXPECT_GE(drawn, 1);
    EXPECT_LT(drawn, 999999);
}

}  // namespace
}  // namespace vidlomar
