#pragma once
// The recording's tray icon: visible only while recording, its picture the
// recording state, its hint the frame count, a click ends the recording.
// Where the desktop has no system tray, a small always-on-top control window
// with the same picture, hint and click stands in for it. GUI thread only.

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>
#include <array>
#include <memory>

class QSystemTrayIcon;

namespace vidlomar {

class TTrayFallbackWindow;

enum class TTrayPicture { Recording = 0, Capturing = 1, Finishing = 2, Paused = 3 };

class TRecordingTray : public QObject {
    Q_OBJECT
  public:
    enum class TPlace { Automatic, FallbackWindow };
    // Automatic: the system tray when the desktop offers one.
    explicit TRecordingTray(TPlace place = TPlace::Automatic, QObject* parent = nullptr);
    ~TRecordingTray() override;

    void Show();
    void Hide();
    bool Visible() const { return visible_; }

    TTrayPicture Picture() const { return picture_; }
    void SetPicture(TTrayPicture picture);
    // 1 while a delayed capture waits and while the recording ends.
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    QString Hint() const { return hint_; }
    void SetHint(const QString& hint);
    // The hint of a recording that has just begun.
    void ShowStartHint();
    // The hint after a capture: the recording's frame count.
    void ShowFrameCount(int frames);

    bool UsesFallbackWindow() const { return fallback_ != nullptr; }
    // The point (screen pixels) is on the stand-in window while it shows.
    bool Covers(QPoint point) const;
    // `window` (a native window id) is the stand-in window.
    bool IsStandIn(quintptr window) const;
    // The stand-in window, or nullptr while the system tray is used.
    QWidget* FallbackWindow() const;
    static QIcon PictureIcon(TTrayPicture picture);

  signals:
    void Clicked();

  private:
    void Refresh();

    TTrayPicture picture_ = TTrayPicture::Recording;
    int tag_ = 0;
    QString hint_;
    int frames_ = -1;  // none captured yet
    bool visible_ = false;
    QSystemTrayIcon* icon_ = nullptr;
    std::unique_ptr<TTrayFallbackWindow> fallback_;
};

}  // namespace vidlomar
