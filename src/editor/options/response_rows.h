#pragma once
// The rows a click box and a text entry box share: an action with its label,
// and the tracking of the user's response: the attempts list shown while
// tracking, and the action after the last attempt shown while the attempts
// are limited.

#include <QString>

class QCheckBox;
class QComboBox;
class QVBoxLayout;
class QWidget;

namespace vidlomar {

class TActionEditor;

// A labelled action editor in a row of its own, its left margin `indentPx`.
struct TActionRow {
    QWidget* row = nullptr;
    TActionEditor* editor = nullptr;
};
TActionRow MakeActionRow(QWidget* parent, const QString& label, const char* kind, int indentPx = 0);

class TResponseRows {
  public:
    // Both rows go into the caller's layout; `trackResponse` is the caller's box.
    TResponseRows(QWidget* parent, QCheckBox* trackResponse, const char* attemptsName,
                  int afterLastIndentPx);

    QWidget* AttemptsRow() const { return attemptsRow_; }
    QWidget* AfterLastRow() const { return afterLast_.row; }
    QComboBox* Attempts() const { return attempts_; }
    TActionEditor* AfterLast() const { return afterLast_.editor; }

    // Shows the rows as the tracking box and the attempts say.
    void Update();
    // The after-last action is complete or not shown.
    bool AfterLastAcceptable() const;

  private:
    QCheckBox* trackResponse_;
    QWidget* attemptsRow_ = nullptr;
    QComboBox* attempts_ = nullptr;
    TActionRow afterLast_;
};

}  // namespace vidlomar
