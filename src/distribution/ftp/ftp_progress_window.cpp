/*
 * Shows how an upload is going and turns a wish to stop into a flag. StartFile sets the size that
 * later SetSent calls are measured against, so it must come first for each file. The button,
 * Escape and closing the window all end in reject, which sets `cancelled` and leaves the dialog
 * open.
 */
#include "ftp/ftp_progress_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "strings/ui_text.h"

namespace vidlomar {

TFtpProgressWindow::TFtpProgressWindow(QWidget* over) : QDialog(over) {
    setObjectName("ftpProgress");
    setWindowTitle(Text("FtpUploadCaption"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(Text("FtpUploadHeading"), this);
    heading->setObjectName("ftpProgressHeading");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    status_ = new QLabel(this);
    status_->setObjectName("ftpProgressStatus");
    status_->setWordWrap(true);
    bar_ = new QProgressBar(this);
    bar_->setObjectName("ftpProgressBar");
    // An empty range makes Qt draw a busy bar, which lasts until StartFile gets a positive size.
    bar_->setRange(0, 0);
    cancel_ = new QPushButton(Text("ButtonCancel"), this);
    cancel_->setObjectName("ftpProgressCancel");
    layout->addWidget(heading);
    layout->addWidget(status_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignCenter);
    connect(cancel_, &QPushButton::clicked, this, &TFtpProgressWindow::reject);
    setMinimumWidth(460);
}

void TFtpProgressWindow::ShowStatus(const QString& text) {
    status_->setText(text);
    emit Changed();
}

void TFtpProgressWindow::StartFile(const QString& status, std::int64_t sizeBytes) {
    sizeBytes_ = sizeBytes;
    status_->setText(status);
    // The bar counts kilobytes, so files past 2 GB fit its int range.
    bar_->setRange(0, sizeBytes > 0 ? static_cast<int>((sizeBytes + 1023) / 1024) : 0);
    bar_->setValue(0);
    emit Changed();
}

void TFtpProgressWindow::SetSent(std::int64_t bytes) {
    if (sizeBytes_ <= 0)
        return;
    // The maximum is rounded up but progress is rounded down: 1500 bytes give a maximum of 2,
    // while 1500 / 1024 is 1. Jumping to the maximum at the end fills the bar.
    bar_->setValue(bytes >= sizeBytes_ ? bar_->maximum() : static_cast<int>(bytes / 1024));
    emit Changed();
}

// QDialog::reject is not called, since it would hide the window while the upload may still be
// running.
void TFtpProgressWindow::reject() {
    cancelled = true;
    cancel_->setEnabled(false);
    emit Changed();
}

void TFtpProgressWindow::closeEvent(QCloseEvent* event) {
    reject();
    event->ignore();
}

}  // namespace vidlomar
