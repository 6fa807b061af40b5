/*
 * Covers the life of objects on a frame: their default fields, numbering and position, the
 * captions and rollover areas created along with them, and what a deletion takes with it. Objects
 * are rows of the frames table, addressed by names made of FrameID and SubFrameID, such as
 * Frame20.2. One object belongs to another when its Link holds the other's UniqueID, and creation
 * and deletion both work through that link. Looking up a name moves the shared table to the row
 * found, and fields are then read from there.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "caption/caption.h"
#include "editing/caption_defaults.h"
#include "editing/feedback_captions.h"
#include "editing/object_creation.h"
#include "editing/object_deletion.h"
#include "editing/object_kinds.h"
#include "editing/object_lookup.h"
#include "frames/frames.h"
#include "store/editing/object_fixture.h"

namespace vidlomar {
namespace {

using Kind = TObjectKind;

// Tests start with three frames, numbered 1 to 3 with FrameIDs 10, 20 and 30; Add without a frame
// number uses frame 2. SubFrameID 1 is the frame's own row, so a frame's first object gets 2.
class ObjectEditingTest : public ::testing::Test, protected testing::ObjectFixture {};

// A field of the row named `name` as text; "null" for a null field.
std::string FieldText(TFrames& frames, const std::string& name, TFrameField field) {
    // Also moves the table to the row that is read below. EXPECT, as the function returns a value
    // and ASSERT would not compile here.
    EXPECT_TRUE(LocateObject(frames, name));
    const TField f = frames.Field(field);
    // Keeps a null field apart from an empty text; the defaults below rely on the difference, such
    // as Timing "null" beside Transition "".
    return f.IsNull() ? "null" : f.AsString();
}

TEST_F(ObjectEditingTest, EachKindStartsWithItsDefaults) {
    // One field of one kind per case, compared as text. Colours therefore appear in decimal:
    // 1193046 is 0x123456, 16777215 is white 0xFFFFFF, 8421504 is 0x808080 and 14803425 is
    // 0xE1E1E1.
    struct Case {
        Kind kind;
        TFrameField field;
        std::string expected;
    };
    using F = TFrameField;
    const std::vector<Case> cases = {
        {Kind::HighlightBox, F::Width, "100"},
        {Kind::HighlightBox, F::Height, "100"},
        {Kind::HighlightBox, F::FrameWidth, "3"},  // the preferences
        {Kind::HighlightBox, F::FrameColour, "255"},
        {Kind::HighlightBox, F::FillColour, "1193046"},
        {Kind::HighlightBox, F::Transparency, "40"},
        {Kind::HighlightBox, F::StartTime, "0"},
        {Kind::HighlightBox, F::EndTime, "10"},
        {Kind::HighlightBox, F::Timing, "100"},
        {Kind::HighlightBox, F::Transition, "Fade In & Out"},
        {Kind::HighlightBox, F::Description, "HilightBox2"},
        {Kind::Caption, F::Width, "0"},
        {Kind::Caption, F::FillColour, "0"},
        {Kind::Caption, F::Transparency, "100"},
        {Kind::Caption, F::EndTime, "10"},
        {Kind::Caption, F::Timing, "40"},
        {Kind::Caption, F::Link, "null"},
        {Kind::RolloverCaption, F::Timing, "40"},
        {Kind::Image, F::Width, "100"},
        {Kind::Image, F::FillColour, "16777215"},
        {Kind::Image, F::Transparency, "100"},
        {Kind::Image, F::Timing, "null"},
        {Kind::Image, F::Description, "Image2"},
        {Kind::RolloverImage, F::Transition, "Fade In & Out"},
        {Kind::ClickBox, F::FrameWidth, "1"},
        {Kind::ClickBox, F::FrameColour, "8421504"},
        {Kind::ClickBox, F::FillColour, "0"},
        {Kind::ClickBox, F::Transparency, "100"},
        {Kind::ClickBox, F::EndTime, "1"},
        {Kind::ClickBox, F::Timing, "null"},
        {Kind::ClickBox, F::Transition, ""},
        {Kind::ClickBox, F::Description, "clickBox2"},
        {Kind::ClickBox, F::FullColor, "True"},
        {Kind::ClickBox, F::Action, "0"},
        {Kind::ClickBox, F::Action2, "null"},
        {Kind::ClickBox, F::StraightPath, "False"},
        {Kind::RolloverArea, F::FrameWidth, "3"},
        {Kind::RolloverArea, F::FillColour, "1193046"},
        {Kind::RolloverArea, F::Transparency, "100"},
        {Kind::RolloverArea, F::EndTime, "1"},
        {Kind::RolloverArea, F::Transition, "No Transition"},
        {Kind::RolloverArea, F::Description, "clickBox2"},
        {Kind::TextEntryBox, F::Width, "100"},
        {Kind::TextEntryBox, F::Height, "22"},
        {Kind::TextEntryBox, F::FrameWidth, "1"},
        {Kind::TextEntryBox, F::FrameColour, "0"},
        {Kind::TextEntryBox, F::FillColour, "14803425"},
        {Kind::TextEntryBox, F::Transparency, "50"},
        {Kind::TextEntryBox, F::EndTime, "0"},
        {Kind::TextEntryBox, F::Timing, "1"},
        {Kind::TextEntryBox, F::Description, ""},
        {Kind::TextEntryBox, F::Image, "entrybox.bmp"},
        {Kind::TextEntryBox, F::FullColor, "True"},
        {Kind::TextEntryBox, F::Action2, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ObjectKindName(static_cast<int>(c.kind))) + " " +
                     std::string(FrameFieldName(c.field)));
        // A new project for each case: the object is then the first on its frame, which fixes both
        // its name and the 2 at the end of its description.
        testing::ObjectFixture fresh;
        const std::string name = fresh.Add(c.kind);
        ASSERT_EQ(name, "Frame20.2");
        EXPECT_EQ(FieldText(fresh.frames, name, c.field), c.expected);
        // These three hold for all kinds, so they are checked in each case along with the field it
        // names.
        EXPECT_EQ(FieldText(fresh.frames, name, F::Type), std::to_string(static_cast<int>(c.kind)));
        EXPECT_EQ(FieldText(fresh.frames, name, F::FrameNumber), "2");
        EXPECT_EQ(FieldText(fresh.frames, name, F::FrameID), "20");
    }
}

// Numbers count up within a frame, not over the project: the image on frame 1 gets 2 although
// frame 2 already has objects.
TEST_F(ObjectEditingTest, NewObjectsStackOnTopAndTheTableStaysSorted) {
    EXPECT_EQ(Add(Kind::HighlightBox), "Frame20.2");
    EXPECT_EQ(Add(Kind::ClickBox), "Frame20.3");
    EXPECT_EQ(Add(Kind::Image, 1), "Frame10.2");
    EXPECT_NE(Object("Frame20.2").uniqueId, 0);
    // UniqueIDs must be set and differ, since links would otherwise lead to the wrong object.
    EXPECT_NE(Object("Frame20.2").uniqueId, Object("Frame20.3").uniqueId);
    // Without a frame there is no object, and the empty name tells the caller so.
    EXPECT_TRUE(Add(Kind::HighlightBox, 9).empty());  // no frame 9

    std::vector<std::pair<int, int>> order;
    frames.SetIndexFieldNames("");
    for (frames.First(); !frames.Eof(); frames.Next())
        order.emplace_back(frames.Field(TFrameField::FrameNumber).AsInteger(),
                           frames.Field(TFrameField::SubFrameID).AsInteger());
    // The image was added to frame 1 last, yet it stands directly after that frame's own row and
    // before the rows of frame 2.
    EXPECT_EQ(order,
              (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}, {3, 1}}));
}

TEST_F(ObjectEditingTest, ThreeHighlightBoxesInARowStepAlongTheDiagonal) {
    std::vector<std::pair<int, int>> at;
    // Each box finds the place of the one before taken and moves on by 15 in both directions.
    for (int i = 0; i < 3; ++i) {
        const TPlacedObject box = Object(Add(Kind::HighlightBox));
        at.emplace_back(box.left, box.top);
    }
    EXPECT_EQ(at, (std::vector<std::pair<int, int>>{{100, 100}, {115, 115}, {130, 130}}));
    // Only objects of the same frame take a place, and only their Left counts.
    EXPECT_EQ(FreePosition(frames, 10), 100);
    // With 100, 115 and 130 in use, an image with Left 145 takes the next step too, although its
    // Top of 0 is nowhere near the diagonal. The free position becomes 160.
    AddAt(Kind::Image, 145, 0);
    EXPECT_EQ(FreePosition(frames, 20), 160);
}

TEST_F(ObjectEditingTest, ACaptionPointsAtTheEndPointerFromTheQuarterItIsIn) {
    // The half of the canvas the pointer is in decides each direction. In the left half the
    // caption starts 6 to the right of the pointer, in the right half 150 to its left; in the
    // upper half 6 below, in the lower half 100 above. So 600, 50 gives 450, 56. The exact centre
    // counts as right and lower. A hidden pointer, or one at x = 800 on a canvas 800 wide, leaves
    // the caption at the free position with style 1.
    struct Case {
        const char* where;
        std::optional<TObjectPosition> pointer;
        TObjectPosition at;
        int style;
    };
    // An 800 x 600 canvas; the free position is 115.
    const std::vector<Case> cases = {
        {"hidden", std::nullopt, {115, 115}, 1},
        {"outside", TObjectPosition{800, 10}, {115, 115}, 1},
        {"upper left", TObjectPosition{100, 50}, {106, 56}, 3},
        {"upper right", TObjectPosition{600, 50}, {450, 56}, 2},
        {"lower left", TObjectPosition{100, 400}, {106, 300}, 5},
        {"lower right", TObjectPosition{700, 500}, {550, 400}, 4},
        {"centre", TObjectPosition{400, 300}, {250, 200}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const TCaptionPlacement placed = PlaceCaption(115, c.pointer, 800, 600);
        EXPECT_EQ(placed.at.left, c.at.left);
        EXPECT_EQ(placed.at.top, c.at.top);
        EXPECT_EQ(placed.styleNumber, c.style);
    }
    // The picture's name is the style's name followed by the number of the placement.
    EXPECT_EQ(CaptionStyleImage("windows", 4), "windows4.bmp");
}

// A confirmed caption's look becomes the project's, and the next new caption
// starts with it; a colour the project names keeps its name.
TEST_F(ObjectEditingTest, AConfirmedCaptionsFontSizeAndColourBecomeTheProjects) {
    // A colour equal to the one already named leaves the name as it is; another colour, or no name
    // before, is written as $ and six hex digits.
    struct Case {
        const char* before;  // FontColor
        uint32_t colour;
        const char* after;
    };
    for (const Case& c :
         {Case{"clBlack", 0x000000, "clBlack"}, Case{"clBlack", 0x0000FF, "$0000FF"},
          Case{"clNavy", 0x800000, "clNavy"}, Case{"", 0x00FF00, "$00FF00"}}) {
        SCOPED_TRACE(c.after);
        // Set anew in each round, because the call under test overwrites it and all rounds share
        // one project.
        engine.Settings().Project().FontColor = c.before;
        TTextStyle chosen{
            .FontName = "Tahoma", .SizeHalfPoints = 29, .Color = c.colour, .Bold = true};
        KeepProjectCaptionTextStyle(engine.Settings(), chosen);
        const TProjectSettings& project = engine.Settings().Project();
        EXPECT_EQ(project.Font, "Tahoma");
        // 29 half points are 14.5 points, and the project keeps whole points: 15. The next caption
        // therefore starts with 30 half points, not with the 29 that were chosen.
        EXPECT_EQ(project.FontSize, 15);
        EXPECT_EQ(project.FontColor, c.after);
        const TTextStyle next = ProjectCaptionTextStyle(engine.Settings());
        EXPECT_EQ(next.FontName, "Tahoma");
        EXPECT_EQ(next.SizeHalfPoints, 30);
        // Whether kept as a name or as hex digits, the colour has to read back as the same number.
        EXPECT_EQ(next.Color, c.colour);
        EXPECT_FALSE(next.Bold);  // what the project keeps is font, size and colour
    }
}

TEST_F(ObjectEditingTest, FeedbackCaptionsSitAtTheirPlacesLinkedToTheirBox) {
    const TTextStyle style = ProjectCaptionTextStyle(engine.Settings());
    // Both kinds of box go through the same checks on the same frame; only their texts differ.
    struct Box {
        Kind kind;
        TFeedbackTexts texts;
    };
    for (const Box& b : {Box{Kind::ClickBox, ClickBoxFeedbackTexts()},
                         Box{Kind::TextEntryBox, TextEntryBoxFeedbackTexts()}}) {
        SCOPED_TRACE(static_cast<int>(b.kind));
        const std::string box = Add(b.kind);
        // Read from the row, not assumed to be 2: in the second round the frame already holds the
        // first box and its captions.
        const int sub = Object(box).subFrameId;
        ASSERT_TRUE(CreateFeedbackCaptions(Ops(), box, b.texts, style, TParagraphAlign::Right));
        // The failure caption is created first and gets the number after the box, the success
        // caption the one after that. Their places are fixed and do not follow the free position,
        // so both rounds expect the same ones.
        struct Expected {
            std::string name;
            int left, top, fill;
            std::string image, text;
        };
        for (const Expected& e :
             {Expected{ObjectName(20, sub + 1), 120, 120, 1, "failure1.bmp", b.texts.Failure},
              Expected{ObjectName(20, sub + 2), 100, 160, 2, "success1.bmp", b.texts.Success}}) {
            const TPlacedObject caption = Object(e.name);
            EXPECT_EQ(caption.left, e.left);
            EXPECT_EQ(caption.top, e.top);
            // On a feedback caption FillColour is no colour but the role: 1 for failure, 2 for
            // success. Deleting a box relies on it to tell its feedback from other linked
            // captions.
            EXPECT_EQ(caption.fillColour, e.fill);
            EXPECT_EQ(caption.link, Object(box).uniqueId);
            EXPECT_TRUE(IsFeedbackCaption(caption.type, caption.fillColour));
            EXPECT_EQ(FieldText(frames, e.name, TFrameField::Image), e.image);
            EXPECT_EQ(FieldText(frames, e.name, TFrameField::Timing), "40");
            TCaption text;
            // The Description holds the whole caption as a blob, so it is loaded before its plain
            // text can be compared.
            text.LoadFromBlob(FieldText(frames, e.name, TFrameField::Description));
            EXPECT_EQ(text.PlainText(), e.text);
        }
    }
    // The literal wording is checked here because the loop above compares the texts only with
    // themselves.
    EXPECT_EQ(ClickBoxFeedbackTexts().Success, "هذا صحيح");
    EXPECT_EQ(TextEntryBoxFeedbackTexts().Failure, "ذلك الجواب كان خاطئ. رجاءً حاول مرة أخرى");
    // There is no such box to link to, so the call reports false.
    EXPECT_FALSE(CreateFeedbackCaptions(Ops(), "Frame20.99", ClickBoxFeedbackTexts(), style,
                                        TParagraphAlign::Left));
}

TEST_F(ObjectEditingTest, ARolloverAreaTakesTheFreePlaceAndLinksToItsObject) {
    const std::string caption = AddAt(Kind::RolloverCaption, 100, 40);
    const std::string area = AddRolloverArea(Ops(), caption, preferences);
    EXPECT_EQ(Object(area).type, static_cast<int>(Kind::RolloverArea));
    EXPECT_EQ(Object(area).link, Object(caption).uniqueId);
    // The caption's Left of 100 takes the first place, so the area moves on to 115; the caption's
    // Top of 40 plays no part.
    EXPECT_EQ(Object(area).left, 115);
    // Without an object to link to, no area is made and the name comes back empty.
    EXPECT_TRUE(AddRolloverArea(Ops(), "Frame20.99", preferences).empty());
}

// Deleting the object `deleted` of a frame also holding every kind of row
// linked to it, and the same kinds linked to nothing or on another frame.
TEST_F(ObjectEditingTest, DeletingAnObjectTakesWhatBelongsToIt) {
    // `childFill` is the child's FillColour, which marks feedback with 1 or 2, and `goes` says
    // whether the child is deleted with its parent. A link alone is not enough: the kinds of both
    // and, for captions, the fill decide. A caption of fill 1 goes with a click box but stays when
    // it is linked to a highlight box.
    struct Case {
        Kind parent;
        Kind child;
        int childFill;
        bool goes;
    };
    const std::vector<Case> cases = {
        {Kind::ClickBox, Kind::Caption, 1, true},
        {Kind::ClickBox, Kind::Caption, 2, true},
        {Kind::ClickBox, Kind::Caption, 0, false},  // attached, but no feedback
        {Kind::ClickBox, Kind::HighlightBox, 0, false},
        {Kind::ClickBox, Kind::RolloverArea, 0, true},
        {Kind::ClickBox, Kind::RolloverImage, 0, true},
        {Kind::TextEntryBox, Kind::Caption, 2, true},
        {Kind::RolloverCaption, Kind::RolloverArea, 0, true},
        {Kind::RolloverImage, Kind::RolloverArea, 0, true},
        {Kind::HighlightBox, Kind::Caption, 1, false},
        {Kind::Image, Kind::RolloverArea, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.parent)) + " -> " +
                     std::to_string(static_cast<int>(c.child)) + "/" + std::to_string(c.childFill));
        testing::ObjectFixture f;
        const std::string parent = f.Add(c.parent);
        const std::string child = f.AddLinked(c.child, parent, c.childFill);
        // The same kind as the child but without a link; it has to survive, whatever happens to
        // the child.
        const std::string other = f.Add(c.child);
        const int rows = f.RowCount();
        // The result counts the parent too: 2 when the child goes with it, otherwise 1.
        EXPECT_EQ(DeleteObject(f.frames, parent), c.goes ? 2 : 1);
        EXPECT_EQ(f.RowCount(), rows - (c.goes ? 2 : 1));
        EXPECT_FALSE(LocateObject(f.frames, parent));
        EXPECT_EQ(LocateObject(f.frames, child), !c.goes);
        EXPECT_TRUE(LocateObject(f.frames, other));
    }
}

TEST_F(ObjectEditingTest, DeletingAClickBoxWithItsCaptionsRemovesAllThree) {
    const std::string box = Add(Kind::ClickBox);
    ASSERT_TRUE(
        CreateFeedbackCaptions(Ops(), box, ClickBoxFeedbackTexts(), {}, TParagraphAlign::Left));
    const int rows = RowCount();
    // The box, its failure caption and its success caption.
    EXPECT_EQ(DeleteObject(frames, box), 3);
    EXPECT_EQ(RowCount(), rows - 3);
    EXPECT_TRUE(Names().empty());
}

// Here deletion follows the link the other way: the area holds the Link and the caption is what it
// points to, unlike a click box, whose children point to it.
TEST_F(ObjectEditingTest, DeletingARolloverAreaAlsoDeletesItsRolloverCaption) {
    const std::string caption = Add(Kind::RolloverCaption);
    const std::string area = AddRolloverArea(Ops(), caption, preferences);
    // The same UniqueID on another frame is not the area's.
    const int32_t id = Object(caption).uniqueId;
    // Given the caption's UniqueID by hand below, so that a search by that number alone would find
    // two rows. The deletion must keep to the area's own frame.
    const std::string elsewhere = Add(Kind::RolloverCaption, 3);
    ASSERT_TRUE(LocateObject(frames, elsewhere));
    frames.Edit();
    frames.Field(TFrameField::UniqueID).SetInteger(id);
    frames.Post();
    EXPECT_EQ(DeleteObject(frames, area), 2);
    EXPECT_FALSE(LocateObject(frames, caption));
    EXPECT_TRUE(LocateObject(frames, elsewhere));
    // The area is gone already; deleting it again removes nothing and is no error.
    EXPECT_EQ(DeleteObject(frames, area), 0);
}

TEST_F(ObjectEditingTest, ABoxNameFindsItsRowByItsIdsWhenTheNameIsStale) {
    const std::string box = Add(Kind::HighlightBox);
    ASSERT_TRUE(LocateObject(frames, box));
    frames.Edit();
    // Makes the stored name wrong while FrameID 20 and SubFrameID 2 stay right, so the lookup has
    // to take the two numbers out of the name it was given.
    frames.Field(TFrameField::Name).SetString("old");
    frames.Post();
    EXPECT_TRUE(LocateObject(frames, "Frame20.2"));
    EXPECT_EQ(Object("Frame20.2").name, "Frame20.2");
    // Names that lack a number or have letters in its place must not match a row by accident; the
    // last is well formed, but the frame has no object 7.
    for (const char* bad : {"", "Frame", "Frame20", "Frame20.x", "Framex.2", "Frame20.7"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(LocateObject(frames, bad));
    }
}

}  // namespace
}  // namespace vidlomar
