/*
 * Asks for a project's name and description. Load fills the edits, and the caller reads them back
 * with Name and ProjectDescription; Description is the page's subtitle, not the project's text.
 * Each change of the name emits AcceptableChanged, the cue to ask Acceptable again.
 */
#include "options/project_name_page.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "options/name_field.h"
#include "options/page_index.h"
#include "strings/ui_text.h"

namespace vidlomar {

QString ProjectFolderHeading(const QString& folder) {
    return Text("ProjectFolderHeading").arg(folder);
}

QString ProjectFolderDescription() {
    return Text("ProjectFolderText").arg(Text("ProductName"));
}

TProjectNamePage::TProjectNamePage(QWidget* parent) : TDialogPage(parent) {
    setObjectName("projectNamePage");
    auto* layout = new QFormLayout(this);
    pname_ = new QLineEdit(this);
    pname_->setObjectName("pname");
    pdesc_ = new QPlainTextEdit(this);
    pdesc_->setObjectName("pdesc");
    layout->addRow(Text("ProjectNameLabel"), pname_);
    layout->addRow(Text("ProjectDescriptionLabel"), pdesc_);
    CleanNameWhenLeft(pname_);
    connect(pname_, &QLineEdit::textChanged, this, &TDialogPage::AcceptableChanged);
}

void TProjectNamePage::Load(const QString& name, const QString& description,
                            const QString& folder) {
    // Kept only for Heading, which shows an empty folder until Load has run.
    folder_ = folder;
    pname_->setText(name);
    pdesc_->setPlainText(description);
}

QString TProjectNamePage::Name() const {
    return pname_->text();
}

QString TProjectNamePage::ProjectDescription() const {
    return pdesc_->toPlainText();
}

QString TProjectNamePage::Heading() const {
    return ProjectFolderHeading(folder_);
}

QString TProjectNamePage::Description() const {
    return ProjectFolderDescription();
}

QString TProjectNamePage::HelpTopic() const {
    return OptionsHelpTopic(kProjectNamePage);
}

bool TProjectNamePage::Acceptable() const {
    return !pname_->text().isEmpty();
}

void TProjectNamePage::PageShown() {
    pname_->setFocus();
}

}  // namespace vidlomar
