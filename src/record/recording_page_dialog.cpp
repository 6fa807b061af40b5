/*
 * Wraps a given options page in a dialog with a header above it and the two buttons below. The
 * page supplies the heading, the description, the help topic and whether Save may be pressed; the
 * dialog only asks for them. Later changes of the page's texts show only after another
 * RefreshHeader call.
 */
#include "recording_page_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "options/dialog_header.h"
#include "options/dialog_page.h"
#include "strings/ui_text.h"

namespace vidlomar {

TRecordingPageDialog::TRecordingPageDialog(TDialogPage* page, QWidget* parent)
    : QDialog(parent), page_(page) {
    setObjectName("FProjectOptions");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    const TDialogHeader header = MakeDialogHeader(this);
    title_ = header.title;
    description_ = header.description;
    layout->addWidget(header.panel);

    // The page is dereferenced here, so it must not be null. As a child it is deleted with the
    // dialog.
    page_->setParent(this);
    auto* pageLayout = new QVBoxLayout;
    pageLayout->setContentsMargins(12, 8, 12, 8);
    pageLayout->addWidget(page_);
    layout->addLayout(pageLayout, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 0);
    buttons->addStretch(1);
    okButton_ = new QPushButton(Text("ButtonSave"), this);
    okButton_->setObjectName("Button1");
    okButton_->setDefault(true);
    auto* cancelButton = new QPushButton(Text("ButtonCancel"), this);
    cancelButton->setObjectName("Button2");
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The signal says only that something changed, so the page is asked again. The direct call
    // below sets the first state, for which no signal comes.
    connect(page_, &TDialogPage::AcceptableChanged, this,
            [this] { okButton_->setEnabled(page_->Acceptable()); });
    okButton_->setEnabled(page_->Acceptable());
    RefreshHeader();
}

void TRecordingPageDialog::RefreshHeader() {
    title_->setText(page_->Heading());
    description_->setText(page_->Description());
    setWindowTitle(page_->Heading());
}

// F1 stops here; other keys keep QDialog's handling, such as Escape to reject.
void TRecordingPageDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        emit HelpRequested(page_->HelpTopic());
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace vidlomar
