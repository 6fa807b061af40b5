#pragma once
// A small modal dialog that shows one options page: the header with the
// page's heading and text, the page, and the two buttons of the options
// dialog (Save, the default, and Cancel). F1 asks for the page's help topic.

#include <QDialog>

class QLabel;
class QPushButton;

namespace vidlomar {

class TDialogPage;

class TRecordingPageDialog : public QDialog {
    Q_OBJECT
  public:
    // The dialog takes `page` as its child.
    TRecordingPageDialog(TDialogPage* page, QWidget* parent = nullptr);

    TDialogPage* Page() const { return page_; }
    // The header's texts again (after the page changed what it shows).
    void RefreshHeader();

  signals:
    void HelpRequested(QString topic);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    TDialogPage* page_;
    QLabel* title_ = nullptr;
    QLabel* description_ = nullptr;
    QPushButton* okButton_ = nullptr;
};

}  // namespace vidlomar
