#pragma once
// The action of a click box or text entry box with its target: the action
// list and a book of target editors (URL with its window, frame, movie,
// JavaScript with the script editor, e-mail address, nothing).

#include <QWidget>

#include "editing/object_actions.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QPushButton;
class QActionGroup;

namespace vidlomar {

class TActionEditor : public QWidget {
    Q_OBJECT
  public:
    // `prefix` names the controls ("" for the success action, "2" after the
    // last attempt): actionList, targets, urlEdit, windowBtn, frameList,
    // movieList, scriptEdit, scriptBtn, emailEdit, each + prefix.
    TActionEditor(const QString& prefix, QWidget* parent = nullptr);

    void Load(const TActionChoice& choice, int frameCount, const QStringList& movies);
    TActionChoice Choice() const;
    bool Complete() const { return ActionComplete(Choice()); }
    QComboBox* ActionList() const { return actionList_; }

  signals:
    void Changed();

  private:
    void ShowTarget();
    void UrlLeft();
    void EmailLeft();
    void EditScript();

    QComboBox* actionList_ = nullptr;
    QStackedWidget* targets_ = nullptr;
    QLineEdit* urlEdit_ = nullptr;
    QPushButton* windowBtn_ = nullptr;
    QActionGroup* windows_ = nullptr;
    QComboBox* frameList_ = nullptr;
    QComboBox* movieList_ = nullptr;
    QPlainTextEdit* scriptEdit_ = nullptr;
    QLineEdit* emailEdit_ = nullptr;
};

}  // namespace vidlomar
