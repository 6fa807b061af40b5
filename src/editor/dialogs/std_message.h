#pragma once
// The program's one message box: a title, a bold heading, the text and a row
// of buttons, optionally a "do not show again" check box. In an unattended run
// it never waits: it writes the title and text to standard error and answers
// with its default button.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;

namespace vidlomar {

class TstdMessage : public QDialog {
    Q_OBJECT
  public:
    TstdMessage(QWidget* parent, const QString& title, const QString& heading, const QString& text,
                const QStringList& buttons, int defaultButton = 0);

    // Adds the check box below the text.
    void SetOptOutText(const QString& text);
    bool OptOutChecked() const;

    // Shows the box and returns the index of the pressed button; closing the
    // box without a button counts as the last one.
    int Execute();

    static int Show(QWidget* parent, const QString& title, const QString& heading,
                    const QString& text, const QStringList& buttons, int defaultButton = 0);
    // The error box: title "خطأ", heading ".حدث خطأ", one OK button.
    static void ShowError(QWidget* parent, const QString& text);

    // Set once at start-up for runs that no one watches.
    static void SetUnattended(bool unattended);
    static bool Unattended();

  private:
    QString title_;
    QString heading_;
    QString text_;
    int buttonCount_ = 0;
    int defaultButton_ = 0;
    QCheckBox* optOut_ = nullptr;
};

}  // namespace vidlomar
