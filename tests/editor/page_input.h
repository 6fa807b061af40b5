#pragma once
// Driving the options pages as a user does: typing text of any script, typing
// into an editable list and leaving it, answering the colour dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

namespace vidlomar::testing {

// Types `text` key by key, letters of any script.
inline void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Types `text` into an editable list and leaves it, as the keyboard does.
inline void TypeInto(QComboBox* list, const QString& text) {
    list->setFocus();
    list->lineEdit()->selectAll();
    QTest::keyClick(list->lineEdit(), Qt::Key_Backspace);
    Type(list->lineEdit(), text);
    emit list->lineEdit()->editingFinished();
}

// Answers the colour dialog that `open` brings up with `colour`.
inline void PickColour(const std::function<void()>& open, QColor colour) {
    QTimer::singleShot(0, [colour] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setCurrentColor(colour);
        dialog->accept();
    });
    open();
}

}  // namespace vidlomar::testing
