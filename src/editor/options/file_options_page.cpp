/*
 * Builds the form for the file options of an export and hands the entered values back as one
 * TExportFileOptions. The constructor creates the rows for every kind of export, and HideFileName,
 * ForProjector and ForScorm then adapt the form by hiding, showing or renaming rows. Load and
 * Options copy between the record and the widgets, whether or not a row is visible. Load therefore
 * belongs before the adapting calls, because it would tick boxes again that they have cleared and
 * hidden.
 */
#include "options/file_options_page.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "options/name_field.h"
#include "strings/ui_text.h"

namespace vidlomar {

TFileOptionsPage::TFileOptionsPage(QWidget* parent) : TDialogPage(parent) {
    setObjectName("fileOptionsPage");
    auto* layout = new QFormLayout(this);
    filename_ = new QLineEdit(this);
    filename_->setObjectName("filename");
    layout->addRow(Text("ExportFileNameLabel"), filename_);
    CleanNameWhenLeft(filename_);
    // Acceptable depends on whether this edit is empty, so each change of the text has to announce
    // that the answer may be different.
    connect(filename_, &QLineEdit::textChanged, this, &TDialogPage::AcceptableChanged);

    auto* folderRow = new QHBoxLayout;
    fileDirectory_ = new QLineEdit(this);
    fileDirectory_->setObjectName("fileDirectory");
    auto* browse = new QPushButton(Text("BrowseButton"), this);
    browse->setObjectName("browseDirectory");
    folderRow->addWidget(fileDirectory_, 1);
    folderRow->addWidget(browse);
    layout->addRow(Text("ExportFolderLabel"), folderRow);
    connect(fileDirectory_, &QLineEdit::editingFinished, this,
            &TFileOptionsPage::fileDirectoryExit);
    connect(browse, &QPushButton::clicked, this, &TFileOptionsPage::browseClick);

    // Makes a tick box on a row of its own. Rows are appended, so the order of the calls below is
    // the order on the page.
    const auto box = [this, layout](const char* objectName, const char* textKey) {
        auto* check = new QCheckBox(Text(textKey), this);
        check->setObjectName(objectName);
        layout->addRow(check);
        return check;
    };
    expFull_ = box("exp_full", "ExportFullScreenBox");
    expPpc_ = box("exp_ppc", "ExportPocketPcBox");
    expHtml_ = box("exp_html", "ExportHtmlBox");
    expView_ = box("exp_view", "ExportAndViewBox");

    scormPassMark_ = new QSpinBox(this);
    scormPassMark_->setObjectName("scormPassMark");
    scormPassMark_->setRange(0, 100);
    scormPassMark_->setSuffix(QStringLiteral(" %"));
    // A percentage needs no line's width.
    scormPassMark_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addRow(Text("ScormPassMarkLabel"), scormPassMark_);
    scormCompletedAtEnd_ = box("scormCompletedAtEnd", "ScormCompletedAtEndBox");
    // The SCORM rows stay hidden until ForScorm shows them; a hidden row takes its label with it.
    layout->setRowVisible(scormPassMark_, false);
    layout->setRowVisible(scormCompletedAtEnd_, false);
}

void TFileOptionsPage::Load(const TExportFileOptions& options) {
    filename_->setText(QString::fromStdString(options.FileName));
    fileDirectory_->setText(QString::fromStdString(options.Directory));
    expFull_->setChecked(options.FullScreen);
    expPpc_->setChecked(options.PocketPC);
    expHtml_->setChecked(options.HTML);
    expView_->setChecked(options.AndView);
}

TExportFileOptions TFileOptionsPage::Options() const {
    return {.FileName = filename_->text().toStdString(),
            .Directory = fileDirectory_->text().toStdString(),
            .FullScreen = expFull_->isChecked(),
            .PocketPC = expPpc_->isChecked(),
            .HTML = expHtml_->isChecked(),
            .AndView = expView_->isChecked()};
}

// Clears the view box as well as hiding it, so that Options returns AndView as false. The signal
// is needed because Acceptable turns true here even with an empty name, without any text change to
// announce it.
void TFileOptionsPage::HideFileName() {
    nameHidden_ = true;
    auto* layout = static_cast<QFormLayout*>(this->layout());
    layout->setRowVisible(filename_, false);
    expView_->setChecked(false);
    layout->setRowVisible(expView_, false);
    emit AcceptableChanged();
}

// The two page boxes are hidden but keep their ticks, so Options still returns the PocketPC and
// HTML values that were loaded.
void TFileOptionsPage::ForProjector() {
    auto* layout = static_cast<QFormLayout*>(this->layout());
    layout->setRowVisible(expPpc_, false);
    layout->setRowVisible(expHtml_, false);
    expView_->setText(Text("ExportRunProjectorBox"));
}

void TFileOptionsPage::ForScorm(int passMark, bool completedAtEnd) {
    scorm_ = true;
    auto* layout = static_cast<QFormLayout*>(this->layout());
    // Unticked before hiding, so that Options reports no page, full screen or view choice that the
    // user cannot see.
    for (QCheckBox* pageBox : {expFull_, expPpc_, expHtml_, expView_}) {
        pageBox->setChecked(false);
        layout->setRowVisible(pageBox, false);
    }
    // The spin box clamps to its range: a pass mark of 120 arrives as 100, and -5 as 0.
    scormPassMark_->setValue(passMark);
    scormCompletedAtEnd_->setChecked(completedAtEnd);
    layout->setRowVisible(scormPassMark_, true);
    layout->setRowVisible(scormCompletedAtEnd_, true);
}

int TFileOptionsPage::PassMark() const {
    return scormPassMark_->value();
}

bool TFileOptionsPage::CompletedAtEnd() const {
    return scormCompletedAtEnd_->isChecked();
}

// This is a notice and no barrier: the text stays as typed, and Acceptable does not look at the
// folder. An empty folder passes without a message.
void TFileOptionsPage::fileDirectoryExit() {
    const QString folder = fileDirectory_->text();
    if (!folder.isEmpty() && !QDir(folder).exists())
        ShowPageMessage(window(), Text("ExportFolderMissing").arg(folder));
}

void TFileOptionsPage::browseClick() {
    // The dialog returns an empty string when it is cancelled, and then the folder already entered
    // stays.
    const QString folder =
        QFileDialog::getExistingDirectory(this, Text("ExportFolderDialog"), fileDirectory_->text());
    if (!folder.isEmpty())
        fileDirectory_->setText(folder);
}

QString TFileOptionsPage::Heading() const {
    return Text("FileOptionsHeading");
}

QString TFileOptionsPage::Description() const {
    // The text follows scorm_, so ForScorm must have run before the description is read.
    return Text(scorm_ ? "ScormOptionsText" : "FileOptionsText");
}

bool TFileOptionsPage::Acceptable() const {
    return nameHidden_ || !filename_->text().isEmpty();
}

// A hidden edit cannot take the focus, so the folder gets it when the name row is gone.
void TFileOptionsPage::PageShown() {
    if (nameHidden_)
        fileDirectory_->setFocus();
    else
        filename_->setFocus();
}

}  // namespace vidlomar
