/*
 * Converts caption rich text to a Qt text document and back, one paragraph to a block and one
 * styled run to a stretch of equally formatted text. Writing clears the document and fills it
 * through a cursor; reading walks its blocks and fragments, filters their text and joins
 * neighbours that come out in the same style. Both directions share the style, colour and
 * alignment converters of the unnamed namespace, which thin public functions also offer to other
 * code. Nothing is kept between calls, so a change to one converter needs the matching change in
 * its opposite, or captions shift on each round trip.
 */
#include "caption/caption_document.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <cmath>

namespace vidlomar {
namespace {

Qt::Alignment ToQtAlignment(TParagraphAlign align) {
    // Absolute: the caption's alignment is a side of the box, whatever the
    // direction of its text.
    switch (align) {
        case TParagraphAlign::Center:
            return Qt::AlignHCenter;
        case TParagraphAlign::Right:
            return Qt::AlignRight | Qt::AlignAbsolute;
        case TParagraphAlign::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignAbsolute;
}

// Left and right swap when the block is right-to-left and the alignment is not absolute. A plain
// AlignLeft there has mirrored true and right false, which gives Right; AlignRight with
// AlignAbsolute has mirrored false and right true, which gives Right too. Justified text has no
// right bit and so lands on the leading side.
TParagraphAlign FromQtAlignment(Qt::Alignment alignment, Qt::LayoutDirection direction) {
    // The mask drops the vertical bits but keeps AlignAbsolute, which the mirroring test needs.
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter)
        return TParagraphAlign::Center;
    // Without AlignAbsolute, "left" means the leading side, which is the right
    // in right-to-left text; an unset alignment is the leading side as well.
    const bool mirrored = !(horizontal & Qt::AlignAbsolute) && direction == Qt::RightToLeft;
    const bool right = (horizontal & Qt::AlignRight) != 0;
    return right != mirrored ? TParagraphAlign::Right : TParagraphAlign::Left;
}

// Red sits in the lowest byte, the reverse of Qt's own QRgb order: 0x00FF0000 is blue here.
QColor ToQColor(uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

uint32_t FromQColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return static_cast<uint32_t>(rgb.red()) | (static_cast<uint32_t>(rgb.green()) << 8) |
           (static_cast<uint32_t>(rgb.blue()) << 16);
}

QTextCharFormat ToCharFormat(const TTextStyle& style) {
    QTextCharFormat format;
    format.setFontFamilies({QString::fromStdString(style.FontName)});
    // Halves are kept as fractions: 25 half-points become 12.5 points, and FromCharFormat rounds
    // 12.5 * 2 back to 25.
    format.setFontPointSize(style.SizeHalfPoints / 2.0);
    format.setFontWeight(style.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.Italic);
    format.setFontUnderline(style.Underline);
    format.setForeground(ToQColor(style.Color));
    return format;
}

TTextStyle FromCharFormat(const QTextCharFormat& format, const QFont& defaultFont) {
    TTextStyle style;
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    const QString family = !families.isEmpty() ? families.first() : defaultFont.family();
    if (!family.isEmpty())
        style.FontName = family.toStdString();

    const double points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                         : defaultFont.pointSizeF();
    // A default font sized in pixels reports -1 points; the style then keeps its own default size.
    if (points > 0)
        style.SizeHalfPoints = static_cast<int>(std::lround(points * 2));

    const int weight =
        format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() : defaultFont.weight();
    // The model knows just bold or not, so a demi-bold stretch (600) reads as bold and is written
    // back as QFont::Bold (700).
    style.Bold = weight >= QFont::DemiBold;
    style.Italic =
        format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : defaultFont.italic();
    const bool underlineSet = format.hasProperty(QTextFormat::TextUnderlineStyle) ||
                              format.hasProperty(QTextFormat::FontUnderline);
    style.Underline = underlineSet ? format.fontUnderline() : defaultFont.underline();
    // Without a foreground brush there is no colour to read, and a font carries none to fall back
    // on, so the style's default colour stays.
    if (format.foreground().style() != Qt::NoBrush)
        style.Color = FromQColor(format.foreground().color());
    return style;
}

// The document keeps a line break as U+2028; "\n" would start a new block.
QString ToDocumentText(const std::string& text) {
    QString result = QString::fromStdString(text);
    result.replace(QChar('\n'), QChar::LineSeparator);
    return result;
}

std::string FromFragmentText(const QString& text) {
    QString result;
    result.reserve(text.size());
    // A tab is below 0x20 and therefore falls into the filtering branch, which has to let it
    // through again.
    for (const QChar c : text) {
        if (c == QChar::LineSeparator) {
            result += QChar('\n');
        } else if (c == QChar::ObjectReplacementCharacter || c.unicode() == 0xFDD0 ||
                   c.unicode() == 0xFDD1 || c.unicode() < 0x20) {
            // Images, frame markers and control characters are not caption text.
            if (c == QChar('\t'))
                result += c;
        } else {
            result += c;
        }
    }
    return result.toStdString();
}

}  // namespace

// Switching undo off also empties the undo history, so edits made before the load cannot be undone
// after it. The flag is put back at the end as it was found.
void RichTextToDocument(const TRichText& text, QTextDocument& document) {
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);

    // An empty line takes the format of the text before it (or else of the
    // first text at all), so that it keeps its height.
    QTextCharFormat lineFormat = ToCharFormat(TTextStyle{});
    for (const TParagraph& paragraph : text.Paragraphs) {
        if (!paragraph.Runs.empty()) {
            lineFormat = ToCharFormat(paragraph.Runs.front().Style);
            break;
        }
    }
    bool first = true;
    for (const TParagraph& paragraph : text.Paragraphs) {
        QTextBlockFormat blockFormat;
        blockFormat.setAlignment(ToQtAlignment(paragraph.Align));
        if (!paragraph.Runs.empty())
            lineFormat = ToCharFormat(paragraph.Runs.front().Style);
        // A cleared document still holds one empty block. The first paragraph formats that block;
        // inserting another would leave a blank line on top.
        if (first) {
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(lineFormat);
            first = false;
        } else {
            cursor.insertBlock(blockFormat, lineFormat);
        }
        for (const TTextRun& run : paragraph.Runs) {
            const QTextCharFormat format = ToCharFormat(run.Style);
            cursor.insertText(ToDocumentText(run.Text), format);
            // Remembers the last run's format, so an empty paragraph after runs A and B gets the
            // height of B, not of A.
            lineFormat = format;
        }
    }
    document.setUndoRedoEnabled(undo);
}

// A document with one empty block counts as empty and gives no paragraphs, while two empty blocks
// give two paragraphs without runs.
TRichText RichTextFromDocument(const QTextDocument& document) {
    TRichText text;
    if (document.isEmpty())
        return text;
    const QFont defaultFont = document.defaultFont();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        TParagraph paragraph;
        paragraph.Align = AlignOfBlock(block);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            std::string runText = FromFragmentText(fragment.text());
            // A fragment made up of filtered characters, such as a lone picture marker, must not
            // leave an empty run behind.
            if (runText.empty())
                continue;
            TTextStyle style = FromCharFormat(fragment.charFormat(), defaultFont);
            // Qt splits fragments wherever formats differ, even in properties the model does not
            // hold. Comparing the converted styles joins such pieces into one run again.
            if (!paragraph.Runs.empty() && paragraph.Runs.back().Style == style) {
                paragraph.Runs.back().Text += runText;
            } else {
                paragraph.Runs.push_back(TTextRun{std::move(runText), std::move(style)});
            }
        }
        text.Paragraphs.push_back(std::move(paragraph));
    }
    return text;
}

QTextCharFormat CharFormatOf(const TTextStyle& style) {
    return ToCharFormat(style);
}

TTextStyle StyleOfCharFormat(const QTextCharFormat& format, const QFont& defaultFont) {
    return FromCharFormat(format, defaultFont);
}

// The block's direction is resolved from its content when none is set, so an alignment that is not
// absolute can change sides with the text typed.
TParagraphAlign AlignOfBlock(const QTextBlock& block) {
    return FromQtAlignment(block.blockFormat().alignment(), block.textDirection());
}

Qt::Alignment QtAlignmentOf(TParagraphAlign align) {
    return ToQtAlignment(align);
}

// Fills the caption from the widget; fields other than RichText are left alone.
void LoadFromEditor(TCaption& caption, const QTextEdit& editor) {
    caption.RichText = RichTextFromDocument(*editor.document());
}

// The opposite direction: replaces what the widget shows, and its undo history goes with it.
void SaveToEditor(const TCaption& caption, QTextEdit& editor) {
    RichTextToDocument(caption.RichText, *editor.document());
}

}  // namespace vidlomar
