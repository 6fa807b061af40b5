/*
 * Shows one misspelt word at a time and blocks until the user has chosen what to do with it. The
 * constructor builds the widgets once; each Ask() then refills them, presets answer_ and runs the
 * modal loop. The buttons, Enter in the edit field and activating a suggestion all end in
 * Answer(), which stores the choice and closes the dialog, so that Ask() can return it. The
 * replacement is taken from the edit field alone; selecting a suggestion merely copies it there.
 */
#include "captions/spelling_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "strings/ui_text.h"

namespace vidlomar {
namespace {

QPushButton* AddButton(QVBoxLayout* column, const char* name, const char* textKey,
                       QWidget* parent) {
    auto* button = new QPushButton(Text(textKey), parent);
    button->setObjectName(name);
    // QDialog lets Enter click an auto-default button. With that left on, Enter in the edit field
    // could trigger a button besides emitting returnPressed, and so give a second answer.
    button->setAutoDefault(false);
    column->addWidget(button);
    return button;
}

}  // namespace

TSpellingDialog::TSpellingDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("SpellingDialog");
    setProperty("helpTopic", "Movies/Caption_texts_and_spelling");
    setWindowTitle(Text("SpellingTitle"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    auto* grid = new QGridLayout(this);
    progress_ = new QLabel(this);
    progress_->setObjectName("spellingProgress");
    language_ = new QLabel(this);
    language_->setObjectName("spellingLanguage");
    auto* header = new QHBoxLayout;
    header->addWidget(progress_, 1);
    header->addWidget(language_);
    grid->addLayout(header, 0, 0, 1, 2);

    auto* notFound = new QLabel(Text("SpellingNotInDictionary"), this);
    grid->addWidget(notFound, 1, 0);
    sentence_ = new QTextEdit(this);
    sentence_->setObjectName("notInDictionary");
    sentence_->setReadOnly(true);
    sentence_->setMinimumHeight(72);
    sentence_->setMaximumHeight(110);
    notFound->setBuddy(sentence_);
    grid->addWidget(sentence_, 2, 0);

    auto* changeLabel = new QLabel(Text("SpellingChangeTo"), this);
    grid->addWidget(changeLabel, 3, 0);
    changeTo_ = new QLineEdit(this);
    changeTo_->setObjectName("changeTo");
    changeLabel->setBuddy(changeTo_);
    grid->addWidget(changeTo_, 4, 0);

    auto* suggestionsLabel = new QLabel(Text("SpellingSuggestions"), this);
    grid->addWidget(suggestionsLabel, 5, 0);
    suggestions_ = new QListWidget(this);
    suggestions_->setObjectName("suggestions");
    suggestions_->setMinimumHeight(90);
    suggestionsLabel->setBuddy(suggestions_);
    grid->addWidget(suggestions_, 6, 0);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(0, 1);

    auto* buttons = new QVBoxLayout;
    replace_ = AddButton(buttons, "replaceButton", "SpellingReplace", this);
    QPushButton* ignore = AddButton(buttons, "ignoreButton", "SpellingIgnore", this);
    QPushButton* ignoreAll = AddButton(buttons, "ignoreAllButton", "SpellingIgnoreAll", this);
    QPushButton* add = AddButton(buttons, "addButton", "SpellingAddWord", this);
    buttons->addStretch(1);
    QPushButton* cancel = AddButton(buttons, "cancelButton", "ButtonCancel", this);
    grid->addLayout(buttons, 2, 1, 5, 1);

    connect(replace_, &QPushButton::clicked, this, [this] { Answer(TSpellAction::Replace); });
    connect(ignore, &QPushButton::clicked, this, [this] { Answer(TSpellAction::Ignore); });
    connect(ignoreAll, &QPushButton::clicked, this, [this] { Answer(TSpellAction::IgnoreAll); });
    connect(add, &QPushButton::clicked, this, [this] { Answer(TSpellAction::AddToList); });
    connect(cancel, &QPushButton::clicked, this, [this] { Answer(TSpellAction::Cancel); });
    connect(suggestions_, &QListWidget::currentTextChanged, changeTo_, &QLineEdit::setText);
    connect(suggestions_, &QListWidget::itemActivated, this,
            [this] { Answer(TSpellAction::Replace); });
    connect(changeTo_, &QLineEdit::returnPressed, this, [this] { Answer(TSpellAction::Replace); });
    resize(520, 340);
}

void TSpellingDialog::SetProgress(int number, int count) {
    progress_->setText(Text("SpellingProgress").arg(number).arg(count));
}

TSpellAnswer TSpellingDialog::Ask(const TMisspelling& misspelling) {
    word_ = QString::fromStdString(misspelling.Word);
    const QString sentence = QString::fromStdString(misspelling.Sentence);
    // WordOffset counts UTF-8 bytes but QString counts UTF-16 units, so the text before the word
    // is converted and measured. For "é teh" the offset 3 becomes 2.
    const int at =
        QString::fromStdString(misspelling.Sentence.substr(0, misspelling.WordOffset)).size();
    // Each part is escaped on its own, so a "<" or "&" in a caption shows as text while the span
    // tags stay markup.
    const QString html = sentence.left(at).toHtmlEscaped() +
                         "<span style=\"color:#c00000; font-weight:bold\">" +
                         sentence.mid(at, word_.size()).toHtmlEscaped() + "</span>" +
                         sentence.mid(at + word_.size()).toHtmlEscaped();
    // The sentence reads in its own direction, whatever the dialog's.
    sentence_->setHtml("<p dir=\"" +
                       QString(misspelling.Script == TWordScript::Arabic ? "rtl" : "ltr") + "\">" +
                       html + "</p>");
    language_->setText(Text(misspelling.Script == TWordScript::Arabic ? "SpellingLanguageArabic"
                                                                      : "SpellingLanguageEnglish"));
    suggestions_->clear();
    for (const std::string& suggestion : misspelling.Suggestions)
        suggestions_->addItem(QString::fromStdString(suggestion));
    const Qt::LayoutDirection direction =
        misspelling.Script == TWordScript::Arabic ? Qt::RightToLeft : Qt::LeftToRight;
    suggestions_->setLayoutDirection(direction);
    changeTo_->setLayoutDirection(direction);
    if (suggestions_->count() > 0) {
        // Making the first row current fires currentTextChanged, and that connection fills the
        // edit field.
        suggestions_->setCurrentRow(0);
    } else {
        // The placeholder gets no flags, so the user cannot select it and have it copied into the
        // edit field. The field starts with the misspelt word itself instead.
        suggestions_->addItem(Text("SpellingNoSuggestions"));
        suggestions_->item(0)->setFlags(Qt::NoItemFlags);
        changeTo_->setText(word_);
    }
    changeTo_->setFocus();
    changeTo_->selectAll();
    // Escape or the window's close button ends exec() without passing through Answer(). This
    // preset makes them count as Cancel, and it also clears the answer given to the previous word.
    answer_ = {.Action = TSpellAction::Cancel, .Replacement = {}};
    // Once the dialog waits, so that whoever answers it finds it open.
    QTimer::singleShot(0, this, [this] { emit Asking(word_); });
    // The result of exec() is not used: the Cancel button closes through accept() as well, so only
    // answer_ tells the choices apart.
    exec();
    return answer_;
}

// The replacement is filled in whatever the action, without outer white space, and is empty when
// the user cleared the field.
void TSpellingDialog::Answer(TSpellAction action) {
    answer_ = {.Action = action, .Replacement = changeTo_->text().trimmed().toStdString()};
    accept();
}

}  // namespace vidlomar
