#pragma once
// Page 8, the message page of the editor's questions: the text in Label24
// below the intro panel. TFProjectOptions::ShowMessagePage asks with it.

#include "options/dialog_page.h"

class QLabel;

namespace vidlomar {

class TMessagePage : public TDialogPage {
    Q_OBJECT
  public:
    explicit TMessagePage(QWidget* parent = nullptr);

    // The text, with the label 50 pixels taller than it needs.
    void SetText(const QString& text);
    QString MessageText() const;
    void SetIntroVisible(bool visible);

    QString Heading() const override { return {}; }
    QString Description() const override { return {}; }
    QString HelpTopic() const override { return {}; }

  private:
    QWidget* introPanel_ = nullptr;
    QLabel* label24_ = nullptr;
};

}  // namespace vidlomar
