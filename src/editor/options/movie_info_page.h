#pragma once
// Page 7, the movie information: name, author, company, e-mail, web site,
// copyright and description of the project. The caller stores the values,
// refreshes the window caption and marks the project modified.

#include "options/dialog_page.h"

class QLineEdit;
class QPlainTextEdit;

namespace vidlomar {

struct TProjectSettings;

class TMovieInfoPage : public TDialogPage {
    Q_OBJECT
  public:
    explicit TMovieInfoPage(QWidget* parent = nullptr);

    void Load(const TProjectSettings& project);
    void Store(TProjectSettings& project) const;

    QString Heading() const override;
    QString Description() const override;
    QString HelpTopic() const override { return {}; }
    void PageShown() override;

  private:
    QLineEdit* movieName_ = nullptr;
    QLineEdit* author_ = nullptr;
    QLineEdit* company_ = nullptr;
    QLineEdit* email_ = nullptr;
    QLineEdit* website_ = nullptr;
    QLineEdit* copyright_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QString folder_;
};

}  // namespace vidlomar
