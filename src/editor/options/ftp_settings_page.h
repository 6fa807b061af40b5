#pragma once
// Page 15, the FTP settings of an upload: server, port, folder (backslashes
// become slashes when it is left), user name, masked password and the movie's
// file name (cleaned like the project name), and whether the upload goes
// only over an encrypted connection. OK with a detail missing says so
// and keeps the dialog open. The caller keeps the values in the preferences,
// where the password is stored protected.

#include <string>

#include "options/dialog_page.h"
#include "records.h"

class QCheckBox;
class QLineEdit;

namespace vidlomar {

class TFtpSettingsPage : public TDialogPage {
    Q_OBJECT
  public:
    explicit TFtpSettingsPage(QWidget* parent = nullptr);

    void Load(const TFTPSettings& settings, const QString& fileName);
    TFTPSettings Settings() const;
    QString FileName() const;

    QString Heading() const override;
    QString Description() const override;
    QString HelpTopic() const override;
    bool ConfirmAccept() override;
    void PageShown() override;

  private:
    QLineEdit* ftpServer_ = nullptr;
    QLineEdit* ftpPort_ = nullptr;
    QLineEdit* ftpDirectory_ = nullptr;
    QLineEdit* ftpUsername_ = nullptr;
    QLineEdit* ftpPassword_ = nullptr;
    QLineEdit* ftpFilename_ = nullptr;
    QCheckBox* ftpRequireTls_ = nullptr;
};

}  // namespace vidlomar
