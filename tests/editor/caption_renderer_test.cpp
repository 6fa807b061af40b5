/*
 * Checks how a caption's picture comes about: first the separate calculations (nine-slice
 * stretching, margin files, automatic size, text rectangle), then TQtCaptionRenderer drawing whole
 * captions, and last the font substitutes. A renderer test writes style bitmaps and .sqm margin
 * files into a temporary folder, builds a renderer on that folder and examines the result by size,
 * by pixel or by its flags. RenderCaption also writes to the caption it is given, so the tests
 * read the new size and the used-up marks from there. Problems with styles gather in the renderer
 * until TakeStyleProblems empties the list.
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QTextDocument>
#include <algorithm>
#include <string>

#include "caption/caption_document.h"
#include "caption/caption_fonts.h"
#include "caption/qt_caption_renderer.h"
#include "errors.h"
#include "fs/file_bytes.h"
#include "image/bmp_file.h"
#include "image/nine_slice.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

constexpr uint32_t kKey = 0xFF00FF;

// The top byte of the colour goes into the pixel's first byte and the low byte into its third, so
// 0xAA0000 is stored as AA 00 00. The position is not checked here: x and y must lie inside the
// bitmap, which needs at least three bytes a pixel.
void Put(TBitmap& bitmap, int x, int y, uint32_t color) {
    uint8_t* pixel = bitmap.Row(y) + static_cast<size_t>(x) * bitmap.BytesPerPixel();
    pixel[0] = static_cast<uint8_t>(color >> 16);
    pixel[1] = static_cast<uint8_t>(color >> 8);
    pixel[2] = static_cast<uint8_t>(color);
}

// Each quadrant its own colour, a key pixel at the top left, the centre pixel
// green: the shape the nine slices are cut from.
TBitmap QuadrantStyle(int width, int height) {
    TBitmap style(width, height, 24);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            // The upper quadrants are ramps, by column on the right and by row on the left, so a
            // strip cut one pixel off along the ramp shows as another colour. In a 100 x 50 style,
            // column 50 of the top edge is 0x00AA32 and row 24 of the left edge is 0x101028.
            Put(style, x, y,
                right ? (bottom ? 0x0000AA : 0x00AA00 + x) : (bottom ? 0xAA0000 : 0x101010 + y));
        }
    }
    Put(style, 0, 0, kKey);
    Put(style, width / 2, height / 2, 0x00FF00);
    return style;
}

TRichText Text(const std::string& text, int halfPoints = 20, uint32_t color = 0,
               const std::string& font = "Arial") {
    TTextStyle style;
    style.FontName = font;
    style.SizeHalfPoints = halfPoints;
    style.Color = color;
    return RichTextFromPlain(text, style, TParagraphAlign::Left);
}

class CaptionRendererTest : public ::testing::Test {
  protected:
    std::string Folder() const { return images_.Path().string() + "/"; }
    void WriteStyle(const std::string& name, const TBitmap& bitmap) {
        SaveBmpFile(images_.File(name), bitmap);
    }
    void WriteText(const std::string& name, const std::string& text) {
        WriteFileAtomically(images_.File(name), text);
    }
    // A width of 0 asks the renderer for the style's own size, which is what a call without sizes
    // does.
    TCaption Caption(const std::string& style, int width = 0, int height = 0) {
        TCaption caption;
        caption.StyleImage = style;
        caption.WidthPx = width;
        caption.HeightPx = height;
        return caption;
    }
    testing::TempFolder images_;
};

TEST(NineSlice, CornersStayAndTheMiddleIsTheCentreColour) {
    const TBitmap style = QuadrantStyle(100, 50);
    const TBitmap big = NineSlice(style, 300, 120);
    ASSERT_EQ(big.Width, 300);
    ASSERT_EQ(big.Height, 120);
    // The corners are whole quadrants of the style, 50 x 25 pixels, copied without scaling. The
    // right ones start at column 300 - 50 = 250 and the lower ones at row 120 - 25 = 95.
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 50; ++x) {
            ASSERT_EQ(PixelColor(big, x, y), PixelColor(style, x, y)) << x << "," << y;
            ASSERT_EQ(PixelColor(big, 250 + x, y), PixelColor(style, 50 + x, y));
            ASSERT_EQ(PixelColor(big, x, 95 + y), PixelColor(style, x, 25 + y));
            ASSERT_EQ(PixelColor(big, 250 + x, 95 + y), PixelColor(style, 50 + x, 25 + y));
        }
    }
    // Inside the edges: the centre pixel's colour.
    for (const auto& [x, y] : {std::pair{51, 26}, {150, 60}, {249, 94}})
        EXPECT_EQ(PixelColor(big, x, y), 0x00FF00u) << x << "," << y;
    // The top edge repeats the 2-pixel strip at columns 49 and 50 over 3 pixels.
    for (int x = 50; x < 250; ++x)
        EXPECT_EQ(PixelColor(big, x, 10), PixelColor(style, x % 3 == 2 ? 49 : 50, 10)) << x;
    // The left edge likewise from rows 24 and 25, from row 24 on.
    EXPECT_EQ(PixelColor(big, 10, 60), PixelColor(style, 10, 24));
    // The pattern is three rows long: 60 - 24 = 36 is a multiple of 3 and gives row 24, and the
    // two rows after it both give row 25.
    EXPECT_EQ(PixelColor(big, 10, 61), PixelColor(style, 10, 25));
    EXPECT_EQ(PixelColor(big, 10, 62), PixelColor(style, 10, 25));
}

TEST(NineSlice, OddSmallAndEmptySizes) {
    const TBitmap style = QuadrantStyle(7, 5);
    for (const auto& [w, h] : {std::pair{1, 1}, {2, 3}, {7, 5}, {8, 200}, {400, 2}}) {
        const TBitmap out = NineSlice(style, w, h);
        EXPECT_EQ(out.Width, w);
        EXPECT_EQ(out.Height, h);
        // Overlapping corners: the last drawn wins, every pixel from the style.
        EXPECT_EQ(PixelColor(out, w - 1, h - 1), PixelColor(style, 6, 4));
    }
    // A side of zero or less gives an empty bitmap instead of an error, while an empty style still
    // gives a bitmap of the width asked for.
    EXPECT_TRUE(NineSlice(style, 0, 10).Empty());
    EXPECT_TRUE(NineSlice(style, 10, -1).Empty());
    EXPECT_EQ(NineSlice(TBitmap(), 3, 3).Width, 3);
}

TEST(CaptionMargins, FileValuesDefaultsAndBrokenFiles) {
    EXPECT_EQ(MarginFileOf("S3.bmp"), "S3.sqm");
    EXPECT_EQ(TCaptionMargins{}, (TCaptionMargins{.Left = 5, .Right = 0, .Top = 5, .Bottom = 0}));
    // Names are matched without regard to case, blanks round the equals sign are allowed, and
    // lines may end in CRLF or LF. A negative margin is read as 0 and not refused.
    EXPECT_EQ(ParseCaptionMargins(
                  "Left Margin=10\r\nright margin = 16\nTop Margin=9\nBottom Margin=-3\n"),
              (TCaptionMargins{.Left = 10, .Right = 16, .Top = 9, .Bottom = 0}));
    const TCaptionMargins written{.Left = 1, .Right = 2, .Top = 3, .Bottom = 4};
    EXPECT_EQ(ParseCaptionMargins(CaptionMarginsText(written)), written);
    EXPECT_EQ(
        ParseCaptionMargins("Left Margin=99999\nRight Margin=0\nTop Margin=0\nBottom Margin=0")
            .Left,
        kMaxCaptionMarginPx);
    // Unlike a number out of range, these throw. Among them are a file with one of the four
    // margins left out, a value that is no number, and binary data that happens to contain equals
    // signs.
    for (const char* broken : {"", "Left Margin=1\nRight Margin=2\nTop Margin=3",
                               "Left Margin=x\nRight Margin=2\nTop Margin=3\nBottom Margin=4",
                               "\x89PNG\r\n\x1a\n garbage=="}) {
        EXPECT_THROW(ParseCaptionMargins(broken), TConvertError) << broken;
    }
}

TEST(CaptionAutoSize, HalvesTheWidthAndDoublesTheHeight) {
    // 400 x 16 becomes 200 x 32, still more than four times as wide as high, and then 100 x 64,
    // where the halving stops.
    EXPECT_EQ(AutoSizeTextArea(400, 16), QSize(100, 64));
    EXPECT_EQ(AutoSizeTextArea(60, 16), QSize(30, 32));  // at least once
    EXPECT_EQ(AutoSizeTextArea(0, 16), QSize(0, 32));
    // Doubling a height of 0 leaves it 0, so the shape cannot decide when to stop; a single
    // halving is the expected result.
    EXPECT_EQ(AutoSizeTextArea(1000, 0), QSize(500, 0));
    // A text of any length ends the halving.
    EXPECT_LE(AutoSizeTextArea(2'000'000'000, 20).height(), 2 * kMaxCaptionSidePx);
}

TEST(CaptionTextRect, RunsToTheMarginsPlusSixteen) {
    const QRect rect = CaptionTextRect(300, 100, {.Left = 12, .Right = 16, .Top = 9, .Bottom = 9});
    EXPECT_EQ(rect.left(), 12);
    EXPECT_EQ(rect.top(), 9);
    // QRect::right() is the last column inside the rectangle, one less than its edge, hence the 1
    // added. The edge lies at 288, which makes the rectangle 276 wide from column 12; the lower
    // edge lies at 98 in the same way.
    EXPECT_EQ(rect.right() + 1, 300 - 16 - 12 + 16);
    EXPECT_EQ(rect.bottom() + 1, 100 - 9 - 9 + 16);
}

TEST_F(CaptionRendererTest, WidthZeroTakesTheStyleSizeAndTheKeyColour) {
    WriteStyle("plain1.bmp", QuadrantStyle(100, 50));
    TQtCaptionRenderer renderer(Folder());
    TCaption caption = Caption("plain1.bmp");
    const TRenderedCaption rendered = renderer.RenderCaption(caption);
    EXPECT_TRUE(rendered.StyleFound);
    EXPECT_TRUE(rendered.Drawn);
    EXPECT_TRUE(caption.SizeChanged);
    EXPECT_EQ(caption.WidthPx, 100);
    EXPECT_EQ(caption.HeightPx, 50);
    EXPECT_EQ(rendered.Bitmap.Width, 100);
    EXPECT_EQ(rendered.Bitmap.BitsPerPixel, 32);
    EXPECT_EQ(rendered.TransparentColor, kKey);
    // No plain1.sqm was written. A missing margin file is not reported, unlike the one further
    // down that cannot be parsed.
    EXPECT_TRUE(renderer.TakeStyleProblems().empty());
}

TEST_F(CaptionRendererTest, SizesAreClampedAndNeverFatal) {
    WriteStyle("plain1.bmp", QuadrantStyle(40, 20));
    TQtCaptionRenderer renderer(Folder());
    struct Case {
        int width, height;
        int drawnWidth, drawnHeight;
        bool changed;
    };
    // A width of zero or less takes both sides from the style, even when the height is good: -5 x
    // 30 becomes 40 x 20. With a good width only the bad height is replaced, so 60 x -1 becomes 60
    // x 20. A size over the limit is cut for the drawing but does not mark the caption as changed.
    for (const Case& c : {Case{10000, 10000, kMaxCaptionSidePx, kMaxCaptionSidePx, false},
                          Case{-5, 30, 40, 20, true}, Case{0, -7, 40, 20, true},
                          Case{60, -1, 60, 20, true}, Case{1, 1, 1, 1, false}}) {
        TCaption caption = Caption("plain1.bmp", c.width, c.height);
        caption.RichText = Text("A caption");
        const TRenderedCaption rendered = renderer.RenderCaption(caption);
        EXPECT_EQ(rendered.Bitmap.Width, c.drawnWidth) << c.width;
        EXPECT_EQ(rendered.Bitmap.Height, c.drawnHeight) << c.height;
        EXPECT_EQ(caption.SizeChanged, c.changed) << c.width;
    }
}

TEST_F(CaptionRendererTest, AutoSizeFitsTheTextWithinTheMargins) {
    WriteStyle("plain1.bmp", QuadrantStyle(40, 20));
    WriteText("plain1.sqm", "Left Margin=10\nRight Margin=16\nTop Margin=9\nBottom Margin=9\n");
    TQtCaptionRenderer renderer(Folder());
    TCaption caption = Caption("plain1.bmp", 40, 20);
    caption.RichText = Text("Click the Save button to keep the invoice you have just written.");
    caption.AutoSize = true;
    renderer.RenderCaption(caption);
    EXPECT_TRUE(caption.SizeChanged);
    EXPECT_FALSE(caption.AutoSize);  // the mark is used up
    EXPECT_GT(caption.WidthPx, 40 + 26);
    EXPECT_GT(caption.HeightPx, 20);
    // About four times as wide as high, as the halving leaves it.
    const int textWidth = caption.WidthPx - 26;
    const int textHeight = caption.HeightPx - 18;
    EXPECT_LE(textWidth, 4 * textHeight);
    // Undoes the last halving: at twice the width and half the height the text was still more than
    // four times as wide as high, so the halving did not go one step too far.
    EXPECT_GT(textWidth * 2, 4 * textHeight / 2);
}

TEST_F(CaptionRendererTest, AutoSizeGrowsToTextOfSeveralParagraphs) {
    WriteStyle("plain1.bmp", QuadrantStyle(40, 20));
    WriteText("plain1.sqm", "Left Margin=10\nRight Margin=16\nTop Margin=9\nBottom Margin=9\n");
    TQtCaptionRenderer renderer(Folder());
    // Short paragraphs: measured as one line they are a few words, laid out
    // they are six lines.
    TRichText text = Text("Step one");
    for (const char* line : {"Step two", "Step three", "Step four", "Step five", "Done"})
        text.Paragraphs.push_back(Text(line).Paragraphs.front());
    TCaption caption = Caption("plain1.bmp", 40, 20);
    caption.RichText = text;
    caption.AutoSize = true;
    renderer.RenderCaption(caption);
    // Every line of the laid-out text lies inside the text rectangle.
    const QRect rect = CaptionTextRect(caption.WidthPx, caption.HeightPx,
                                       {.Left = 10, .Right = 16, .Top = 9, .Bottom = 9});
    QTextDocument document;
    document.setDocumentMargin(0);
    // Gives the layout a resolution: 3780 dots per metre are about 96 per inch, so the text is
    // measured in pixels that can be compared with the text rectangle.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(3780);
    device.setDotsPerMeterY(3780);
    document.documentLayout()->setPaintDevice(&device);
    RichTextToDocument(text, document);
    document.setTextWidth(rect.width());
    // The document's height can have a fraction and the rectangle's is a whole number, so one
    // pixel of rounding is allowed.
    EXPECT_LE(document.size().height(), rect.height() + 1);
}

TEST_F(CaptionRendererTest, AMissingOrDamagedStyleFallsBackAndIsToldOnce) {
    WriteStyle("callout1.bmp", QuadrantStyle(60, 30));
    WriteText("broken1.bmp", std::string("BM") + std::string(40, '\x7f'));
    TQtCaptionRenderer renderer(Folder());
    // callout1.bmp is the fallback style. Reaching for it through the parent folder does not count
    // as finding a style, though a file of that name lies in the style folder.
    for (const char* name : {"gone3.bmp", "broken1.bmp", "../callout1.bmp", ""}) {
        for (int twice = 0; twice < 2; ++twice) {
            TCaption caption = Caption(name);
            const TRenderedCaption rendered = renderer.RenderCaption(caption);
            EXPECT_FALSE(rendered.StyleFound) << name;
            EXPECT_TRUE(rendered.Drawn);
            EXPECT_EQ(caption.WidthPx, 60) << name;  // the fallback's size
        }
    }
    // Each name was drawn twice but is listed once, in the order of first use. Taking the list
    // empties it.
    const std::vector<std::string> problems = renderer.TakeStyleProblems();
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_NE(problems[0].find("gone3.bmp"), std::string::npos);
    EXPECT_NE(problems[1], problems[0]);  // damaged, not missing
    EXPECT_NE(problems[1].find("broken1.bmp"), std::string::npos);
    EXPECT_TRUE(renderer.TakeStyleProblems().empty());
    // The next build is told again.
    TCaption again = Caption("gone3.bmp");
    renderer.RenderCaption(again);
    EXPECT_EQ(renderer.TakeStyleProblems().size(), 1u);
}

TEST_F(CaptionRendererTest, WithoutAnyStyleABuiltInBoxIsDrawn) {
    TQtCaptionRenderer renderer(Folder());
    TCaption caption = Caption("windows1.bmp");
    caption.RichText = Text("Still drawn");
    const TRenderedCaption rendered = renderer.RenderCaption(caption);
    EXPECT_FALSE(rendered.StyleFound);
    EXPECT_FALSE(rendered.Bitmap.Empty());
    EXPECT_NE(PixelColor(rendered.Bitmap, 12, 12), rendered.TransparentColor);
}

TEST_F(CaptionRendererTest, ABrokenMarginFileDrawsNothing) {
    WriteStyle("plain1.bmp", QuadrantStyle(40, 20));
    WriteText("plain1.sqm", "Left Margin=ten\n");
    TQtCaptionRenderer renderer(Folder());
    TCaption caption = Caption("plain1.bmp");
    // A margin file that cannot be parsed stops the drawing altogether, although the style bitmap
    // is good. No exception reaches the caller; the bitmap is empty and the problem names the .sqm
    // file.
    const TRenderedCaption rendered = renderer.RenderCaption(caption);
    EXPECT_FALSE(rendered.Drawn);
    EXPECT_TRUE(rendered.Bitmap.Empty());
    const std::vector<std::string> problems = renderer.TakeStyleProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("plain1.sqm"), std::string::npos);
}

TEST_F(CaptionRendererTest, TextNeverBlendsIntoTheTransparentColour) {
    // A style of nothing but the key colour, as "[transparent]" is.
    TBitmap keyOnly(40, 20, 24);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            Put(keyOnly, x, y, kKey);
    WriteStyle("[transparent]1.bmp", keyOnly);
    TQtCaptionRenderer renderer(Folder());
    TCaption caption = Caption("[transparent]1.bmp", 300, 80);
    // Grey text, with the same value in its three channels, lets one check serve for red, green
    // and blue. Blending with the magenta ground would lift red and blue well above 0x20.
    caption.RichText = Text("Anti-aliased text, عربي", 28, 0x202020);
    const TRenderedCaption rendered = renderer.RenderCaption(caption);
    int textPixels = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 300; ++x) {
            const uint32_t color = PixelColor(rendered.Bitmap, x, y);
            if (color == kKey)
                continue;
            ++textPixels;
            // The text colour, give or take the rounding of its coverage.
            for (int shift : {0, 8, 16})
                ASSERT_NEAR(static_cast<int>((color >> shift) & 0xFF), 0x20, 2) << x << "," << y;
        }
    }
    // Guards against passing because no text was drawn.
    EXPECT_GT(textPixels, 100);
}

TEST_F(CaptionRendererTest, TextIsDrawnInsideTheMarginsOverTheFill) {
    TBitmap white(40, 20, 24);
    std::fill(white.Pixels.begin(), white.Pixels.end(), 0xFF);
    Put(white, 0, 0, kKey);
    WriteStyle("white1.bmp", white);
    WriteText("white1.sqm", "Left Margin=20\nRight Margin=16\nTop Margin=10\nBottom Margin=10\n");
    TQtCaptionRenderer renderer(Folder());
    TCaption caption = Caption("white1.bmp", 200, 60);
    caption.RichText = Text("Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww Wwwwwwwwwwwwwww", 24);
    const TRenderedCaption rendered = renderer.RenderCaption(caption);
    int inked = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            const uint32_t color = PixelColor(rendered.Bitmap, x, y);
            if (color == 0xFFFFFF || (x == 0 && y == 0))
                continue;
            ++inked;
            ASSERT_GE(x, 20);
            ASSERT_LT(x, 200 - 16 - 20 + 16);
            ASSERT_GE(y, 10);
        }
    }
    EXPECT_GT(inked, 50);
}

TEST(CaptionFonts, ProjectFontsMapToMetricCompatibleOnes) {
    // Must come first, as the checks below rely on the substitutes. The last one asks Qt which
    // font it really picks for Arial, which needs Liberation Sans on the machine.
    InstallCaptionFontSubstitutes();
    EXPECT_EQ(CaptionFontFamily("Arial"), "Liberation Sans");
    EXPECT_EQ(CaptionFontFamily("times new roman"), "Liberation Serif");
    EXPECT_EQ(CaptionFontFamily("Courier New"), "Liberation Mono");
    EXPECT_TRUE(CaptionFontFamily("Tahoma").startsWith("DejaVu Sans"));
    EXPECT_EQ(CaptionFontFamily("Noto Sans Arabic"), "Noto Sans Arabic");
    // Arial's widths: the installed font lays out like it.
    EXPECT_EQ(QFontInfo(QFont("Arial")).family(), "Liberation Sans");
}

}  // namespace
}  // namespace vidlomar
