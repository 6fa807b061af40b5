#pragma once
// The window of an upload: its heading, the file being sent, a bar of its
// bytes and Cancel. Cancel (the button, Escape or closing the window) only
// sets `cancelled`, which the upload's thread reads; the window stays until
// the upload has stopped.

#include <QDialog>
#include <atomic>
#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vidlomar {

class TFtpProgressWindow final : public QDialog {
    Q_OBJECT
  public:
    // Shown over `over` and modal to its window.
    explicit TFtpProgressWindow(QWidget* over);

    void ShowStatus(const QString& text);
    // A file of `sizeBytes` starts: the bar runs from 0 to it (busy when not positive).
    void StartFile(const QString& status, std::int64_t sizeBytes);
    void SetSent(std::int64_t bytes);

    QPushButton* CancelButton() const { return cancel_; }
    QProgressBar* Bar() const { return bar_; }
    std::atomic<bool> cancelled{false};

  signals:
    // The status or the bar changed (tests wait on it).
    void Changed();

  public slots:
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QLabel* status_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::int64_t sizeBytes_ = 0;
};

}  // namespace vidlomar
