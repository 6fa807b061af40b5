#pragma once
// Page 0, the project's name and description, asked when a project is saved
// under a new name. OK needs a name; leaving the name edit cleans it.

#include "options/dialog_page.h"

class QLineEdit;
class QPlainTextEdit;

namespace vidlomar {

class TProjectNamePage : public TDialogPage {
    Q_OBJECT
  public:
    explicit TProjectNamePage(QWidget* parent = nullptr);

    // `folder` is the project's data folder, shown in the title.
    void Load(const QString& name, const QString& description, const QString& folder);
    QString Name() const;
    QString Description() const override;
    QString ProjectDescription() const;

    QString Heading() const override;
    QString HelpTopic() const override;
    bool Acceptable() const override;
    void PageShown() override;

  private:
    QLineEdit* pname_ = nullptr;
    QPlainTextEdit* pdesc_ = nullptr;
    QString folder_;
};

// The header of the project folder pages (0 and 7): the title with the data
// folder and the subtitle with the program's title.
QString ProjectFolderHeading(const QString& folder);
QString ProjectFolderDescription();

}  // namespace vidlomar
