#pragma once
// The spelling dialog: the misspelt word shown in its sentence, the
// dictionary's suggestions, the word to change it to, and the answers
// change, ignore, ignore all, add to the user's word list and cancel.
// Closing the dialog cancels. GUI thread only.

#include <QDialog>
#include <QString>

#include "captions/spell_checker.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace vidlomar {

class TSpellingDialog final : public QDialog, public TSpellingAsker {
    Q_OBJECT
  public:
    explicit TSpellingDialog(QWidget* parent = nullptr);

    // Where the check is: caption `number` of `count`.
    void SetProgress(int number, int count);
    // Shows the dialog for `misspelling` until it is answered.
    TSpellAnswer Ask(const TMisspelling& misspelling) override;

    // The word shown and its sentence, as the dialog holds them (for tests).
    QString Word() const { return word_; }

  signals:
    // Emitted when a word is shown and waits for its answer.
    void Asking(const QString& word);

  private:
    void Answer(TSpellAction action);

    QLabel* progress_ = nullptr;
    QLabel* language_ = nullptr;
    QTextEdit* sentence_ = nullptr;
    QLineEdit* changeTo_ = nullptr;
    QListWidget* suggestions_ = nullptr;
    QPushButton* replace_ = nullptr;
    QString word_;
    TSpellAnswer answer_;
};

}  // namespace vidlomar
