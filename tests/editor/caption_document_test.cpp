/*
 * Checks the conversion between the caption's rich text model and a Qt text document, in both
 * directions, and then the whole way from an editor through a stored blob into another editor.
 * Models are compared as a whole, so a lost empty paragraph, alignment or style flag fails the
 * test.
 */
#include "caption/caption_document.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace vidlomar {
namespace {

// Sizes are in half points, so 21 means 10.5 points.
TTextStyle Style(std::string font, int halfPoints, uint32_t color = 0, bool bold = false,
                 bool italic = false, bool underline = false) {
    return TTextStyle{std::move(font), halfPoints, color, bold, italic, underline};
}

// The models include the edge cases: no paragraphs at all, empty paragraphs in the middle and at
// the end, a line break and a tab inside one run, and an odd half-point size. Two empty paragraphs
// must not collapse into none.
TEST(CaptionDocument, ModelSurvivesTheDocument) {
    const TTextStyle arabic = Style("Tahoma", 20, 0x0000FF, true);
    const TRichText models[] = {
        {},
        {{{TParagraphAlign::Right, {{"انقر هنا", arabic}}}}},
        {{{TParagraphAlign::Left, {{"عربي on the left", arabic}}},
          {TParagraphAlign::Center,
           {{"bold ", Style("Arial", 16, 0, true)},
            {"italic ", Style("Arial", 16, 0x00FF00, false, true)},
            {"under", Style("Arial", 17, 0xFFFFFF, false, false, true)}}},
          {TParagraphAlign::Left, {}},
          {TParagraphAlign::Right, {{"one\ntwo\t3", Style("Courier New", 48, 0x808080)}}},
          {TParagraphAlign::Center, {}}}},
        {{{TParagraphAlign::Left, {}}, {TParagraphAlign::Left, {}}}},
    };
    for (const TRichText& model : models) {
        QTextDocument document;
        RichTextToDocument(model, document);
        EXPECT_EQ(RichTextFromDocument(document), model) << WriteRtf(model);
    }
}

TEST(CaptionDocument, DocumentCarriesUnitsColoursAndLineBreaks) {
    const TRichText model{
        {{TParagraphAlign::Center, {{"a\nb", Style("Tahoma", 21, 0x336699, true)}}},
         {TParagraphAlign::Left, {}}}};
    QTextDocument document;
    RichTextToDocument(model, document);
    ASSERT_EQ(document.blockCount(), 2);
    const QTextBlock first = document.firstBlock();
    EXPECT_EQ(first.text(), QString("a") + QChar::LineSeparator + "b");
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat format = first.begin().fragment().charFormat();
    EXPECT_DOUBLE_EQ(format.fontPointSize(), 10.5);
    // The model keeps red in the lowest byte: 0x336699 gives red 0x99, green 0x66 and blue 0x33,
    // the reverse of the usual web order.
    EXPECT_EQ(format.foreground().color(), QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(format.fontWeight(), QFont::Bold);
    // The empty line takes the size of the text above it.
    EXPECT_DOUBLE_EQ(first.next().charFormat().fontPointSize(), 10.5);
    EXPECT_EQ(document.toPlainText(), "a\nb\n");
}

TEST(CaptionDocument, TypedTextTakesTheDocumentDefaults) {
    QTextDocument document;
    document.setDefaultFont(QFont("Tahoma", 9));
    // A fresh Qt document already has one empty block, yet it must read as no paragraphs.
    EXPECT_TRUE(RichTextFromDocument(document).Paragraphs.empty());

    QTextCursor cursor(&document);
    cursor.insertText("مرحبا");  // right to left, no alignment set: its leading side
    cursor.insertBlock();
    cursor.insertText("hello");
    // The default font of 9 points comes back as 18 half points.
    const TRichText expected{{{TParagraphAlign::Right, {{"مرحبا", Style("Tahoma", 18)}}},
                              {TParagraphAlign::Left, {{"hello", Style("Tahoma", 18)}}}}};
    EXPECT_EQ(RichTextFromDocument(document), expected);
}

TEST(CaptionDocument, EditorAndBlobMeet) {
    QTextEdit editor;
    editor.setPlainText("first\nsecond");
    TCaption caption;
    LoadFromEditor(caption, editor);
    // Plain text from a caption joins paragraphs with CR LF, while Qt uses a bare LF, so the two
    // expected strings differ.
    EXPECT_EQ(caption.PlainText(), "first\r\nsecond");

    TCaption stored;
    stored.LoadFromBlob(caption.SaveToBlob());
    QTextEdit other;
    SaveToEditor(stored, other);
    EXPECT_EQ(other.toPlainText(), "first\nsecond");
    // Loading must leave no undo step, or the first undo would take the loaded text away.
    EXPECT_FALSE(other.document()->isUndoAvailable());
    TCaption back;
    LoadFromEditor(back, other);
    EXPECT_EQ(back.RichText, caption.RichText);
}

}  // namespace
}  // namespace vidlomar
