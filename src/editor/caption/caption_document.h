#pragma once
// Moves caption rich text between the core's paragraph model and the Qt text
// document the editor edits and draws. Sizes: the model's half-points become
// point sizes; colours 0x00BBGGRR become QColor; alignments are physical
// (left stays left in right-to-left text). GUI thread only.

#include "caption/caption.h"
#include "rtf/rich_text.h"

class QTextDocument;
class QTextEdit;

namespace vidlomar {

// Replaces the document's content; the load is not an undo step.
void RichTextToDocument(const TRichText& text, QTextDocument& document);
// One paragraph per block; a document without a single character is an empty
// text. Formats the document leaves unset come from its default font.
TRichText RichTextFromDocument(const QTextDocument& document);

void LoadFromEditor(TCaption& caption, const QTextEdit& editor);
void SaveToEditor(const TCaption& caption, QTextEdit& editor);

}  // namespace vidlomar
