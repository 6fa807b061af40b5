/*
 * Filters what enters the caption editor by paste or drop, and turns Ctrl+Enter into a signal.
 * Inserted text is reduced to plain text, cleaned and cut to the room left, then put in at the
 * cursor as one insertion. The signal about changes follows the insertion, so a listener already
 * sees the new text.
 */
#include "caption/caption_editor.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace vidlomar {
namespace {

bool Shown(char16_t c) {
    if (c == u'\t' || c == u'\n')
        return true;
    // C0 and C1 controls, DEL, and the document's own markers.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return false;
    // U+FFFC stands for an embedded object, and U+FDD0 and U+FDD1 mark frame borders inside
    // QTextDocument; as text they would confuse it.
    return c != 0xFFFC && c != 0xFFFD && c != 0xFDD0 && c != 0xFDD1;
}

}  // namespace

TCleanedText CleanCaptionText(const QString& text, qsizetype room) {
    TCleanedText cleaned;
    QString source = text;
    // CR LF has to go first: replacing lone CRs before it would turn one line end into two.
    source.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    source.replace(QChar('\r'), QChar('\n'));
    cleaned.Text.reserve(std::min(source.size(), std::max<qsizetype>(room, 0)));
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source.at(i);
        // A lone half of a surrogate pair is no character.
        if (c.isHighSurrogate() && i + 1 < source.size() && source.at(i + 1).isLowSurrogate()) {
            // A pair takes two units of room. With one unit left it is dropped whole, not split.
            if (cleaned.Text.size() + 2 > room) {
                cleaned.Cut = true;
                break;
            }
            cleaned.Text += c;
            cleaned.Text += source.at(++i);
            continue;
        }
        if (c.isSurrogate() || !Shown(c.unicode())) {
            cleaned.ControlsRemoved = true;
            continue;
        }
        // Tested after the filter, so trailing control characters beyond the limit do not count as
        // a cut.
        if (cleaned.Text.size() >= room) {
            cleaned.Cut = true;
            break;
        }
        cleaned.Text += c;
    }
    return cleaned;
}

TCaptionEditor::TCaptionEditor(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // Tab moves on, so that the page works from the keyboard alone.
    setTabChangesFocus(true);
}

bool TCaptionEditor::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void TCaptionEditor::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText())
        return;
    QTextCursor cursor = textCursor();
    // characterCount includes the final block separator, and the selection is about to be
    // replaced. With 9990 characters and 20 selected, kept is 9970 and the room is 30.
    const qsizetype kept =
        document()->characterCount() - 1 - (cursor.selectionEnd() - cursor.selectionStart());
    const TCleanedText cleaned = CleanCaptionText(source->text(), kMaxCaptionCharacters - kept);
    // A new line inside the pasted text starts a paragraph, as Enter does.
    cursor.insertText(cleaned.Text);
    setTextCursor(cursor);
    if (cleaned.ControlsRemoved || cleaned.Cut)
        emit InsertCleaned(cleaned.ControlsRemoved, cleaned.Cut);
}

void TCaptionEditor::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ControlModifier)) {
        emit AcceptRequested();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

}  // namespace vidlomar
