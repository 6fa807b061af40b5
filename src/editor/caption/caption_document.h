#pragma once
// Moves caption rich text between the core's paragraph model and the Qt text
// document the editor edits and draws. Sizes: the model's half-points become
// point sizes; colours 0x00BBGGRR become QColor; alignments are physical
// (left stays left in right-to-left text). GUI thread only.

#include <QTextCharFormat>

#include "caption/caption.h"
#include "rtf/rich_text.h"

class QFont;
class QTextBlock;
class QTextDocument;
class QTextEdit;

namespace vidlomar {

// Replaces the document's content; the load is not an undo step.
void RichTextToDocument(const TRichText& text, QTextDocument& document);
// One paragraph per block; a document without a single character is an empty
// text. Formats the document leaves unset come from its default font.
TRichText RichTextFromDocument(const QTextDocument& document);

// One run's style as a character format, and back (unset properties of the
// format come from `defaultFont`).
QTextCharFormat CharFormatOf(const TTextStyle& style);
TTextStyle StyleOfCharFormat(const QTextCharFormat& format, const QFont& defaultFont);
// A block's alignment as the caption stores it (a side of the box).
TParagraphAlign AlignOfBlock(const QTextBlock& block);
Qt::Alignment QtAlignmentOf(TParagraphAlign align);

void LoadFromEditor(TCaption& caption, const QTextEdit& editor);
void SaveToEditor(const TCaption& caption, QTextEdit& editor);

}  // namespace vidlomar
