/*
 * Checks both directions between a row of the frames table and a TCaption: CaptionFromRow builds
 * the caption and WriteCaptionToRow stores size, style image and optionally text. The fixture
 * leaves one posted row current, each test changes the fields it needs, and the conversions work
 * on that current row.
 */
#include "frames/caption_row.h"

#include <gtest/gtest.h>

#include "frames/frame_codes.h"
#include "frames/frames.h"

namespace vidlomar {
namespace {

class CaptionRowTest : public ::testing::Test {
  protected:
    CaptionRowTest() {
        frames.Open();
        frames.Append();
        Set(TFrameField::Name, "Frame3.2");
        Set(TFrameField::SubFrameID, 2);
        Set(TFrameField::Width, 150);
        Set(TFrameField::Height, 60);
        Set(TFrameField::Image, "windows3.bmp");
        Set(TFrameField::TextAlign, 2);
        frames.Post();
    }
    template <typename T>
    void Set(TFrameField field, T value) {
        frames.Field(field).SetValue(value);
    }
    // Edit has to come before the value is set and Post after it, as for any change to a row that
    // is already posted.
    void Change(TFrameField field, const TValue& value) {
        frames.Edit();
        frames.Field(field).SetValue(value);
        frames.Post();
    }
    TFrames frames{[] { return 7; }};
};

TEST_F(CaptionRowTest, ACaptionRowBecomesACaption) {
    Change(TFrameField::Type, static_cast<int32_t>(TObjectKind::Caption));
    Change(TFrameField::Description, std::string("{\\rtf1 Hello\\par}"));
    const TCaption caption = CaptionFromRow(frames, 4, TCaptionUse::Movie);
    EXPECT_EQ(caption.Name, "Frame3.2");
    EXPECT_EQ(caption.PlainText(), "Hello");
    EXPECT_EQ(caption.WidthPx, 150);
    EXPECT_EQ(caption.HeightPx, 60);
    EXPECT_EQ(caption.StyleImage, "windows3.bmp");
    EXPECT_EQ(caption.TextAlign, TParagraphAlign::Right);
    EXPECT_EQ(caption.SubFrameID, 2);
    EXPECT_EQ(caption.IndentPx, 4);
    EXPECT_FALSE(caption.AutoSize);
}

TEST_F(CaptionRowTest, ATextEntryBoxShowsItsEntryOnlyInTheEditor) {
    // This kind of row uses fields for other things: Sounds is the font size, MP3Time the colour
    // and MouseX picks the font. A size of 13 comes out as 20 half points, which is 10 points. The
    // row's right alignment is not used for the entry's text.
    Change(TFrameField::Type, static_cast<int32_t>(TObjectKind::TextEntryBox));
    Change(TFrameField::Description, std::string("answer"));
    Change(TFrameField::Sounds, 13);
    Change(TFrameField::MP3Time, 255.0);
    Change(TFrameField::MouseX, 1);
    const TCaption editor = CaptionFromRow(frames, 0, TCaptionUse::Editor);
    ASSERT_EQ(editor.RichText.Paragraphs.size(), 1u);
    const TTextRun& run = editor.RichText.Paragraphs[0].Runs.at(0);
    EXPECT_EQ(run.Text, "answer");
    EXPECT_EQ(run.Style.FontName, "Times New Roman");
    EXPECT_EQ(run.Style.SizeHalfPoints, 20);
    EXPECT_EQ(run.Style.Color, 255u);
    EXPECT_EQ(editor.RichText.Paragraphs[0].Align, TParagraphAlign::Left);
    EXPECT_TRUE(CaptionFromRow(frames, 0, TCaptionUse::Movie).RichText.Empty());
    // Odd settings give a readable font.
    Change(TFrameField::Sounds, -40);
    Change(TFrameField::MouseX, 9);
    // The run is copied because the caption it comes from is a temporary that is gone at the end
    // of the statement; a reference would dangle.
    const TTextRun odd =
        CaptionFromRow(frames, 0, TCaptionUse::Editor).RichText.Paragraphs[0].Runs[0];
    EXPECT_EQ(odd.Style.SizeHalfPoints, 2);
    EXPECT_EQ(odd.Style.FontName, "Tahoma");
}

TEST_F(CaptionRowTest, TheRenderedSizeGoesBackToTheRow) {
    TCaption caption = CaptionFromRow(frames, 0, TCaptionUse::Editor);
    caption.WidthPx = 222;
    caption.HeightPx = 88;
    caption.StyleImage = "callout1.bmp";
    caption.RichText = RichTextFromPlain("new", {}, TParagraphAlign::Center);
    // With false the text stays out of the row, so Description is still null. TextAlign stays 2
    // because the caption still carries the Right it was read with, although its new text is
    // centred.
    WriteCaptionToRow(frames, caption, false);
    EXPECT_EQ(frames.Field(TFrameField::Width).AsInteger(), 222);
    EXPECT_EQ(frames.Field(TFrameField::Height).AsInteger(), 88);
    EXPECT_EQ(frames.Field(TFrameField::Image).AsString(), "callout1.bmp");
    EXPECT_EQ(frames.Field(TFrameField::TextAlign).AsInteger(), 2);
    EXPECT_TRUE(frames.Field(TFrameField::Description).IsNull());
    WriteCaptionToRow(frames, caption, true);
    EXPECT_EQ(ReadRtf(frames.Field(TFrameField::Description).AsBytes()).PlainText(), "new");
}

}  // namespace
}  // namespace vidlomar
