/*
 * Checks how tables of older generations are brought up to date. The fixture builds three rows,
 * hands the table to the engine, and each test converts it with a different version number.
 * Generation 1 has its caption moved to a row of its own, generation 2 also gets formatted text
 * and mapped values, and generation 3 is left as it is. The version is passed by reference,
 * because the conversion may raise it.
 */
#include "engine/legacy_conversion.h"

#include <gtest/gtest.h>

#include "caption/caption.h"
#include "engine/capture_engine.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"

namespace vidlomar {
namespace {

// Two frames of an old table: frame 1 holds its caption in the frame row,
// frame 2 has a click box of the old generation.
class LegacyConversionTest : public ::testing::Test {
  protected:
    LegacyConversionTest() : frames([] { return 4242; }) {
        frames.Open();
        // The engine works on the fixture's own table. As frames is declared before engine, it is
        // destroyed after it and outlives the engine's use of it.
        engine.Operations().SetFramesTable(&frames);
        Row({{TFrameField::FrameNumber, 1},
             {TFrameField::FrameID, 1},
             {TFrameField::SubFrameID, 0},
             {TFrameField::Left, 10},
             {TFrameField::Top, 20},
             {TFrameField::Width, 100},
             {TFrameField::Height, 40},
             {TFrameField::MouseX, 300},
             {TFrameField::TextAlign, 1},
             {TFrameField::Link, 77}},
            "Hello world");
        Row({{TFrameField::FrameNumber, 2},
             {TFrameField::FrameID, 2},
             {TFrameField::SubFrameID, 1}},
            "");
        Row({{TFrameField::FrameNumber, 2},
             {TFrameField::FrameID, 2},
             {TFrameField::SubFrameID, 2},
             {TFrameField::Type, 3},
             {TFrameField::Action, 2},
             {TFrameField::Transparency, 40},
             {TFrameField::Link, 555}},
            "clickBox2");
        frames.SetIndexFieldNames("FrameNumber;SubFrameID");
    }

    // Numbers go in as integers, and an empty description is skipped so that the field stays null
    // instead of holding an empty blob.
    void Row(std::initializer_list<std::pair<TFrameField, int>> values,
             const std::string& description) {
        frames.Append();
        for (const auto& [field, value] : values)
            frames.Field(field).SetInteger(value);
        if (!description.empty())
            frames.Field(TFrameField::Description).SetBytes(description);
        frames.Post();
    }
    // Sets the index again before searching, since the key needs these two fields in this order
    // and the conversion may have left another index. The result is false if there is no such row,
    // so callers assert it before reading fields.
    bool Go(int frameNumber, int subFrameId) {
        frames.SetIndexFieldNames("FrameNumber;SubFrameID");
        return frames.FindKey({frameNumber, subFrameId});
    }

    TFrames frames;
    TCaptureEngine engine;
    const TLegacyCaptionFormat format{"defaultBackground.bmp", "Tahoma", 10, 0x0000FF};
};

TEST_F(LegacyConversionTest, CaptionMovesOutOfTheFrameRow) {
    int version = 1;
    ConvertLegacyFrames(engine.Operations(), version, format);
    EXPECT_EQ(version, 1);
    // The three rows of the fixture plus the new caption row. Frame 1's own row moves from
    // subframe 0 to 1, and the caption becomes subframe 2.
    EXPECT_EQ(frames.RecordCount(), 4);

    ASSERT_TRUE(Go(1, 1));
    // Text and position now belong to the caption, so they must be gone from the frame row, while
    // the mouse position stays with the frame.
    EXPECT_TRUE(frames.Field(TFrameField::Description).IsNull());
    EXPECT_TRUE(frames.Field(TFrameField::Left).IsNull());
    EXPECT_TRUE(frames.Field(TFrameField::Height).IsNull());
    EXPECT_EQ(frames.Field(TFrameField::MouseX).AsInteger(), 300);

    ASSERT_TRUE(Go(1, 2));
    EXPECT_EQ(frames.Field(TFrameField::Type).AsInteger(), 4);
    EXPECT_EQ(frames.Field(TFrameField::Description).AsBytes(),
              "Hello world");  // generation 1 keeps the text
    EXPECT_EQ(frames.Field(TFrameField::Left).AsInteger(), 10);
    EXPECT_EQ(frames.Field(TFrameField::Width).AsInteger(), 100);
    EXPECT_EQ(frames.Field(TFrameField::Transition).AsString(), "Fade In & Out");
    EXPECT_EQ(frames.Field(TFrameField::Image).AsString(), "defaultBackground.bmp");
    EXPECT_EQ(frames.Field(TFrameField::Name).AsString(), "Frame1.2");
    EXPECT_TRUE(frames.Field(TFrameField::MouseX).IsNull());
    EXPECT_TRUE(frames.Field(TFrameField::Active).IsNull());
    EXPECT_EQ(frames.Field(TFrameField::StartTime).AsInteger(), 0);
    EXPECT_EQ(frames.Field(TFrameField::EndTime).AsInteger(), 10);
    // The product is 15.4, and the stored value is the whole number 15.
    EXPECT_EQ(frames.Field(TFrameField::Timing).AsInteger(), 15);  // 1.4 x 11 characters
    // Generation 1 leaves the rest as it was.
    ASSERT_TRUE(Go(2, 2));
    // The click box keeps its old action code here; the generation 2 test sees the same row change
    // to 3.
    EXPECT_EQ(frames.Field(TFrameField::Action).AsInteger(), 2);
    EXPECT_FALSE(frames.Field(TFrameField::FullColor).AsBoolean());
}

TEST_F(LegacyConversionTest, GenerationTwoIsFormattedAndMapped) {
    int version = 2;
    ConvertLegacyFrames(engine.Operations(), version, format);
    // The raised number records that the work is done: a table of version 3 is not converted
    // again, so its action codes and ids are not mapped twice.
    EXPECT_EQ(version, 3);

    ASSERT_TRUE(Go(1, 2));
    TCaption caption;
    caption.LoadFromBlob(frames.Field(TFrameField::Description).AsBytes());
    ASSERT_EQ(caption.RichText.Paragraphs.size(), 1u);
    const TParagraph& paragraph = caption.RichText.Paragraphs[0];
    // TextAlign was 1 in the old frame row.
    EXPECT_EQ(paragraph.Align, TParagraphAlign::Center);
    ASSERT_EQ(paragraph.Runs.size(), 1u);
    EXPECT_EQ(paragraph.Runs[0].Text, "Hello world");
    EXPECT_EQ(paragraph.Runs[0].Style.FontName, "Tahoma");
    // The format gives 10 points, and the style counts in half points, hence 20.
    EXPECT_EQ(paragraph.Runs[0].Style.SizeHalfPoints, 20);
    EXPECT_EQ(paragraph.Runs[0].Style.Color, 0x0000FFu);
    EXPECT_EQ(frames.Field(TFrameField::UniqueID).AsInteger(), 77);  // the old link was the id
    EXPECT_TRUE(frames.Field(TFrameField::Link).IsNull());
    EXPECT_TRUE(frames.Field(TFrameField::FullColor).AsBoolean());

    ASSERT_TRUE(Go(2, 2));
    // Old action 2 becomes 3, and the transparency of 40 is replaced by 100. Unlike the caption
    // and the frame row, the click box does not get FullColor.
    EXPECT_EQ(frames.Field(TFrameField::Action).AsInteger(), 3);
    EXPECT_FALSE(frames.Field(TFrameField::FullColor).AsBoolean());
    EXPECT_EQ(frames.Field(TFrameField::Transparency).AsInteger(), 100);
    EXPECT_EQ(frames.Field(TFrameField::UniqueID).AsInteger(), 555);
    ASSERT_TRUE(Go(2, 1));
    EXPECT_TRUE(frames.Field(TFrameField::FullColor).AsBoolean());
}

TEST_F(LegacyConversionTest, NewerTablesAreLeftAlone) {
    int version = 3;
    ConvertLegacyFrames(engine.Operations(), version, format);
    EXPECT_EQ(version, 3);
    // Still three rows, so the caption in frame 1 was not split off even though that row looks
    // like an old one.
    EXPECT_EQ(frames.RecordCount(), 3);
}

}  // namespace
}  // namespace vidlomar
