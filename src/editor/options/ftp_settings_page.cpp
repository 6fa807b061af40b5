/*
 * Edits the connection details and the target file name of an FTP upload. Load fills the edits
 * from a TFTPSettings and a separate file name; Settings and FileName give them back separately
 * too. ConfirmAccept stands between the two: it holds the dialog open until the required details
 * are filled in. Backslashes in the folder are turned into slashes both on leaving the edit and on
 * reading it.
 */
#include "options/ftp_settings_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

#include "options/name_field.h"
#include "options/page_index.h"
#include "strings/ui_text.h"

namespace vidlomar {

TFtpSettingsPage::TFtpSettingsPage(QWidget* parent) : TDialogPage(parent) {
    setObjectName("ftpSettingsPage");
    auto* layout = new QFormLayout(this);
    // Makes one labelled edit; the order of the calls is the order of the rows.
    const auto edit = [this, layout](const char* objectName, const char* labelKey) {
        auto* line = new QLineEdit(this);
        line->setObjectName(objectName);
        layout->addRow(Text(labelKey), line);
        return line;
    };
    ftpServer_ = edit("ftpServer", "FtpServerLabel");
    ftpPort_ = edit("ftpPort", "FtpPortLabel");
    ftpDirectory_ = edit("ftpDirectory", "FtpDirectoryLabel");
    ftpUsername_ = edit("ftpUsername", "FtpUsernameLabel");
    ftpPassword_ = edit("ftpPassword", "FtpPasswordLabel");
    // Masks the display only; text() still returns the password as typed, which Settings relies
    // on.
    ftpPassword_->setEchoMode(QLineEdit::Password);
    ftpFilename_ = edit("ftpFilename", "FtpFilenameLabel");
    ftpRequireTls_ = new QCheckBox(Text("FtpRequireTlsLabel"), this);
    ftpRequireTls_->setObjectName("ftpRequireTls");
    layout->addRow(QString(), ftpRequireTls_);
    // Addresses, folders and names of a server read left to right.
    for (QLineEdit* line : {ftpServer_, ftpPort_, ftpDirectory_, ftpUsername_, ftpPassword_})
        line->setLayoutDirection(Qt::LeftToRight);
    CleanNameWhenLeft(ftpFilename_);
    connect(ftpDirectory_, &QLineEdit::editingFinished, this, [this] {
        QString folder = ftpDirectory_->text();
        folder.replace('\\', '/');
        // Written back only when something changed: "films\new" becomes "films/new", while a
        // folder without backslashes keeps its cursor and undo history, which setText would reset.
        if (folder != ftpDirectory_->text())
            ftpDirectory_->setText(folder);
    });
}

void TFtpSettingsPage::Load(const TFTPSettings& settings, const QString& fileName) {
    ftpServer_->setText(QString::fromStdString(settings.Server));
    // An empty port is shown as 21, the standard FTP port, and Settings then returns "21" rather
    // than the empty text.
    ftpPort_->setText(settings.Port.empty() ? QStringLiteral("21")
                                            : QString::fromStdString(settings.Port));
    ftpDirectory_->setText(QString::fromStdString(settings.Directory));
    ftpUsername_->setText(QString::fromStdString(settings.Username));
    ftpPassword_->setText(QString::fromStdString(settings.Password));
    ftpFilename_->setText(fileName);
    ftpRequireTls_->setChecked(settings.RequireTls);
}

// Returns the values as typed, apart from the folder's slashes. The port stays text and is not
// checked to be a number, and the file name is left to FileName.
TFTPSettings TFtpSettingsPage::Settings() const {
    TFTPSettings settings;
    settings.Server = ftpServer_->text().toStdString();
    settings.Port = ftpPort_->text().toStdString();
    // The folder is read as it is stored, whether or not the edit was left.
    settings.Directory = QString(ftpDirectory_->text()).replace('\\', '/').toStdString();
    settings.Username = ftpUsername_->text().toStdString();
    settings.Password = ftpPassword_->text().toStdString();
    settings.RequireTls = ftpRequireTls_->isChecked();
    return settings;
}

QString TFtpSettingsPage::FileName() const {
    return ftpFilename_->text();
}

QString TFtpSettingsPage::Heading() const {
    return Text("FtpSettingsHeading");
}

QString TFtpSettingsPage::Description() const {
    return Text("FtpSettingsText");
}

QString TFtpSettingsPage::HelpTopic() const {
    return OptionsHelpTopic(kFtpSettingsPage);
}

// The first empty edit brings up the message, so several gaps give one message. Port and folder
// may stay empty. Text is not trimmed, so a single space counts as filled in.
bool TFtpSettingsPage::ConfirmAccept() {
    for (const QLineEdit* line : {ftpFilename_, ftpServer_, ftpUsername_, ftpPassword_}) {
        if (line->text().isEmpty()) {
            ShowPageMessage(window(), Text("FtpDetailsMissing"));
            return false;
        }
    }
    return true;
}

void TFtpSettingsPage::PageShown() {
    ftpServer_->setFocus();
}

}  // namespace vidlomar
