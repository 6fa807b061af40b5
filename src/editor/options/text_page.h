#pragma once
// Page 9, a text to read or edit in the memo htmlMemo: the HTML code of a
// movie page, the script of a JavaScript action. The caller sets the header
// texts and copies the memo back on OK.

#include "options/dialog_page.h"

class QPlainTextEdit;

namespace vidlomar {

class TTextPage : public TDialogPage {
    Q_OBJECT
  public:
    explicit TTextPage(QWidget* parent = nullptr);

    void Load(const QString& heading, const QString& description, const QString& text,
              bool editable);
    QString MemoText() const;

    QString Heading() const override { return heading_; }
    QString Description() const override { return description_; }
    QString HelpTopic() const override { return {}; }
    void PageShown() override;

  private:
    QPlainTextEdit* htmlMemo_ = nullptr;
    QString heading_;
    QString description_;
};

}  // namespace vidlomar
