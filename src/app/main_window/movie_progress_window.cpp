/*
 * Shows the progress of a long job that runs on the GUI thread. The job calls the step and status
 * methods, and these end in Pump, which lets Qt paint and deliver clicks before the job goes on.
 * Cancel, Escape and the close box all lead to reject, which only raises a flag for the job to
 * read, so the window stays up until the job calls Hide.
 */
#include "main_window/movie_progress_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include "strings/ui_text.h"

namespace vidlomar {

TMovieProgressWindow::TMovieProgressWindow(QWidget* over) : QDialog(nullptr), over_(over) {
    setObjectName("movieProgress");
    setWindowTitle(Text("BuildCaption"));
    auto* layout = new QVBoxLayout(this);
    heading_ = new QLabel(this);
    heading_->setObjectName("progressHeading");
    heading_->setVisible(false);
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    status_ = new QLabel(Text("BuildPleaseWait"), this);
    status_->setObjectName("progressStatus");
    bar_ = new QProgressBar(this);
    bar_->setObjectName("progressBar");
    // A range from 0 to 0 makes Qt draw a busy indicator until a step count is known.
    bar_->setRange(0, 0);
    cancel_ = new QPushButton(Text("ButtonCancel"), this);
    cancel_->setObjectName("progressCancel");
    layout->addWidget(heading_);
    layout->addWidget(status_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignCenter);
    connect(cancel_, &QPushButton::clicked, this, &TMovieProgressWindow::reject);
    setMinimumWidth(420);
}

void TMovieProgressWindow::Show() {
    if (isVisible())
        return;
    adjustSize();
    if (QPointer<QWidget> over = over_; over && over->isVisible()) {
        // Centres this window on the other. With `over` at (100, 100) and 1000 × 800 in size the
        // centre is (599, 499); a 420 × 160 window has its own at (209, 79), so it moves to (390,
        // 420).
        move(over->geometry().center() - rect().center());
        // Kept above the main window by the window manager.
        winId();
        // The winId() call above created the native window, without which windowHandle() would be
        // null here.
        if (windowHandle() && over->window()->windowHandle())
            windowHandle()->setTransientParent(over->window()->windowHandle());
    }
    show();
    Pump();
}

void TMovieProgressWindow::Hide() {
    if (!held_)
        hide();
}

void TMovieProgressWindow::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void TMovieProgressWindow::SetStepCount(int count) {
    bar_->setRange(0, count > 0 ? count : 0);
    bar_->setValue(0);
}

void TMovieProgressWindow::ShowStatus(const std::string& text) {
    status_->setText(QString::fromStdString(text).trimmed());
    Pump();
}

void TMovieProgressWindow::StepWithStatus(const std::string& text) {
    status_->setText(QString::fromStdString(text).trimmed());
    StepProgress();
}

void TMovieProgressWindow::StepProgress() {
    // Steps beyond the maximum are dropped, and without a count the busy indicator is left alone.
    if (bar_->maximum() > 0 && bar_->value() < bar_->maximum())
        bar_->setValue(bar_->value() + 1);
    Pump();
}

void TMovieProgressWindow::SetHeading(const QString& heading) {
    heading_->setText(heading);
    heading_->setVisible(!heading.isEmpty());
    Pump();
}

// Does not call QDialog::reject, which would hide the window while the job is still running.
void TMovieProgressWindow::reject() {
    cancelled = true;
    cancel_->setEnabled(false);
}

void TMovieProgressWindow::closeEvent(QCloseEvent* event) {
    reject();
    event->ignore();
}

void TMovieProgressWindow::Pump() {
    // Slots can run in the middle of the job here, so its caller must be ready for re-entry.
    QCoreApplication::processEvents();
    emit Stepped();
}

}  // namespace vidlomar
