/*
 * Takes characters that a file name cannot hold out of a name edit once editing ends, then reports
 * it through the shared message box.
 */
#include "options/name_field.h"

#include <QLineEdit>

#include "dialogs/std_message.h"
#include "strings/ui_text.h"

namespace vidlomar {

bool RemoveInvalidNameCharacters(QString& text) {
    static const QString invalid = QStringLiteral("\"*./:;<>?\\|");
    const qsizetype before = text.size();
    text.removeIf([](QChar c) { return invalid.contains(c); });
    return text.size() != before;
}

void CleanNameWhenLeft(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] {
        QString text = edit->text();
        if (!RemoveInvalidNameCharacters(text))
            return;
        // The clean text goes in before the message. Should editingFinished fire again as the box
        // opens, nothing is left to remove.
        edit->setText(text);
        ShowPageMessage(edit->window(), Text("InvalidNameCharacters"));
    });
}

void ShowPageMessage(QWidget* parent, const QString& text) {
    TstdMessage::Show(parent, Text("ProductName"), {}, text, {Text("ButtonOk")});
}

}  // namespace vidlomar
