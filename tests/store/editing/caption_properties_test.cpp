/*
 * Checks how caption picture names map to a style and variant, and how caption rows in a frame
 * table are read, written and restyled. The rows are found by their Name, such as "Frame1.3", and
 * only the caption types count as captions. Reading a caption also moves the table's cursor to its
 * row, which the restyling test uses to show that the cursor is put back.
 */
#include "editing/caption_properties.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frames/frame_codes.h"
#include "frames/frames.h"

namespace vidlomar {
namespace {

// A name is split only if it ends in .bmp, in either case, after one digit from 1 to 5 with some
// text before it; the style keeps its spelling, as in "Callout". Other names give a default
// choice, which counts as custom.
TEST(CaptionStyle, AnImageNameIsAStyleAndVariantOrACustomPicture) {
    const struct {
        const char* image;
        TStyleChoice choice;
    } cases[] = {
        {"windows3.bmp", {"windows", 3}},
        {"Callout5.BMP", {"Callout", 5}},
        {"[transparent]1.bmp", {"[transparent]", 1}},
        {"success1.bmp", {"success", 1}},
        {"windows6.bmp", {}},  // only 1 .. 5 are variants
        {"windows0.bmp", {}},
        {"logo.bmp", {}},
        {"windows3.png", {}},
        {"", {}},
        {"3.bmp", {}},  // no style before the digit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        EXPECT_EQ(StyleOfImage(c.image), c.choice);
    }
    EXPECT_EQ(StyleImageName("rounded", 4), "rounded4.bmp");
    EXPECT_TRUE(StyleOfImage("logo.bmp").Custom());
}

// The excluded names are matched without regard to case, as "Failure" shows.
TEST(CaptionStyle, OnlyOrdinaryStylesBecomeTheStyleOfNewCaptions) {
    EXPECT_EQ(StyleForNewCaptions("rounded"), "rounded");
    EXPECT_EQ(StyleForNewCaptions("success"), "");
    EXPECT_EQ(StyleForNewCaptions("Failure"), "");
    EXPECT_EQ(StyleForNewCaptions(kCustomStyleName), "");
}

// The rows differ in what restyling looks at: three captions with FillColour 0, one of them with a
// picture that is no variant, one caption with FillColour 2, and a highlight box whose picture
// name looks like a caption style.
class CaptionRowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        frames.Open();
        Add(1, 2, TObjectKind::Caption, "windows3.bmp", 0);
        Add(1, 3, TObjectKind::RolloverCaption, "windows4.bmp", 0);
        Add(1, 4, TObjectKind::Caption, "success1.bmp", 2);
        Add(2, 2, TObjectKind::Caption, "logo.bmp", 0);
        Add(2, 3, TObjectKind::HighlightBox, "windows2.bmp", 0);
    }
    // Name is built from the frame and sub-frame numbers, so a test can address a row as
    // "Frame1.2" without knowing its position.
    void Add(int frame, int sub, TObjectKind kind, const std::string& image, int fill) {
        frames.Append();
        frames.Field(TFrameField::FrameNumber).SetInteger(frame);
        frames.Field(TFrameField::FrameID).SetInteger(frame);
        frames.Field(TFrameField::SubFrameID).SetInteger(sub);
        frames.Field(TFrameField::Name)
            .SetString("Frame" + std::to_string(frame) + "." + std::to_string(sub));
        frames.Field(TFrameField::Type).SetInteger(static_cast<int>(kind));
        frames.Field(TFrameField::Image).SetString(image);
        frames.Field(TFrameField::FillColour).SetInteger(fill);
        frames.Post();
    }
    TFrames frames;
};

TEST_F(CaptionRowsTest, TheFieldsOfACaptionAreWrittenAndReadBackByName) {
    const TCaptionFields fields{.Description = "{\\rtf1 x}",
                                .TextAlign = 2,
                                .Transition = "Fade In Only",
                                .Timing = 55,
                                .Image = "rounded2.bmp",
                                .Width = 210,
                                .Height = 70};
    ASSERT_TRUE(WriteCaption(frames, "Frame1.3", fields));
    EXPECT_EQ(ReadCaption(frames, "Frame1.3"), fields);
    // The type and FillColour are no part of TCaptionFields, so they are read separately; the row
    // is still a rollover caption after the write.
    EXPECT_EQ(ReadCaptionKind(frames, "Frame1.3")->Rollover, true);
    EXPECT_EQ(ReadCaptionKind(frames, "Frame1.4")->FillColour, 2);
    // A highlight box is no caption, and a missing row takes nothing.
    EXPECT_FALSE(ReadCaption(frames, "Frame2.3"));
    EXPECT_FALSE(WriteCaption(frames, "Frame2.3", fields));
    EXPECT_FALSE(WriteCaption(frames, "Frame9.2", fields));
}

TEST_F(CaptionRowsTest, AStyleForAllKeepsEachVariantWhereItsFileIsThere) {
    // Stands for the picture files on disk. Variant 4 is left out on purpose, to reach the
    // fallback to variant 1.
    const std::set<std::string> present = {"rounded1.bmp", "rounded3.bmp"};
    const auto exists = [&](const std::string& image) { return present.count(image) > 0; };
    frames.SetIndexFieldNames("FrameNumber;SubFrameID");
    // Called for its side effect: it leaves the cursor on Frame2.2, the row checked after the
    // restyling.
    ASSERT_TRUE(ReadCaption(frames, "Frame2.2"));
    // Only captions with the given FillColour, 0, are restyled, and the result counts them:
    // Frame1.2, Frame1.3 and Frame2.2.
    EXPECT_EQ(ApplyStyleToAllCaptions(frames, 0, "rounded", "", exists), 3);
    // The cursor stays on its row.
    EXPECT_EQ(frames.Field(TFrameField::Name).AsString(), "Frame2.2");
    const struct {
        const char* name;
        const char* image;
    } expected[] = {
        {"Frame1.2", "rounded3.bmp"},
        {"Frame1.3", "rounded1.bmp"},  // rounded4.bmp is missing
        {"Frame1.4", "success1.bmp"},  // another FillColour
        {"Frame2.2", "rounded1.bmp"},  // "o.bmp" is no variant there
    };
    for (const auto& e : expected) {
        // Asserted first because the next line dereferences the result.
        ASSERT_TRUE(ReadCaption(frames, e.name)) << e.name;
        EXPECT_EQ(ReadCaption(frames, e.name)->Image, e.image) << e.name;
    }
    // Not a caption: unchanged.
    frames.SetIndexFieldNames("");
    int boxes = 0;
    for (frames.First(); !frames.Eof(); frames.Next()) {
        // The box is found by its type, since ReadCaption returns nothing for it.
        if (frames.Field(TFrameField::Type).AsInteger() == 0) {
            EXPECT_EQ(frames.Field(TFrameField::Image).AsString(), "windows2.bmp");
            ++boxes;
        }
    }
    // Without this count the loop would also pass if it met no box at all.
    EXPECT_EQ(boxes, 1);

    // The custom style gives every one the same picture.
    EXPECT_EQ(ApplyStyleToAllCaptions(frames, 0, kCustomStyleName, "logo.bmp", exists), 3);
    EXPECT_EQ(ReadCaption(frames, "Frame1.3")->Image, "logo.bmp");
    EXPECT_EQ(ReadCaption(frames, "Frame1.4")->Image, "success1.bmp");
}

}  // namespace
}  // namespace vidlomar
