#pragma once
// The progress window of a movie build: the build's caption and status, a
// bar of its steps and Cancel. The build runs on the GUI thread and the
// window pumps the event loop at each step, so the window keeps painting
// and Cancel (the button, Escape or closing the window) is heard; Cancel
// only sets `cancelled`, which the build reads.
//
// The window is a top-level window of its own, placed over the main window:
// a build disables the main window and everything parented to it.

#include <QDialog>

#include "movie_builder.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vidlomar {

class TMovieProgressWindow final : public QDialog, public TFMovieProgress {
    Q_OBJECT
  public:
    // `over` is the window it is placed over; it need not outlive this one.
    explicit TMovieProgressWindow(QWidget* over);

    void Show() override;
    void Hide() override;
    void SetCaption(const std::string& caption) override;
    void SetStepCount(int count) override;
    void ShowStatus(const std::string& text) override;
    void StepWithStatus(const std::string& text) override;
    void StepProgress() override;

    // A run of several builds: the line above the build's status.
    void SetHeading(const QString& heading);
    // While held, the builds' Hide leaves the window shown.
    void Hold(bool held) { held_ = held; }

    QPushButton* CancelButton() const { return cancel_; }

  signals:
    // After every step and status, once the events were pumped.
    void Stepped();

  public slots:
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Pump();

    QWidget* over_;
    QLabel* heading_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool held_ = false;
};

}  // namespace vidlomar
