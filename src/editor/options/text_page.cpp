/*
 * Shows a text given by the caller, with the caller's own heading and description, in a
 * fixed-width memo that can be edited or only read; MemoText() gives back what it holds.
 */
#include "options/text_page.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vidlomar {

TTextPage::TTextPage(QWidget* parent) : TDialogPage(parent) {
    setObjectName("textPage");
    auto* layout = new QVBoxLayout(this);
    htmlMemo_ = new QPlainTextEdit(this);
    htmlMemo_->setObjectName("htmlMemo");
    // Code reads left to right whatever the interface's direction.
    htmlMemo_->setLayoutDirection(Qt::LeftToRight);
    htmlMemo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Long lines scroll sideways, so each line break on screen is one in the text.
    htmlMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(htmlMemo_);
}

void TTextPage::Load(const QString& heading, const QString& description, const QString& text,
                     bool editable) {
    heading_ = heading;
    description_ = description;
    // Markup is shown literally, tags included, and not rendered.
    htmlMemo_->setPlainText(text);
    htmlMemo_->setReadOnly(!editable);
}

QString TTextPage::MemoText() const {
    return htmlMemo_->toPlainText();
}

void TTextPage::PageShown() {
    htmlMemo_->setFocus();
}

}  // namespace vidlomar
