#pragma once
// The tray icon's stand-in on desktops without a system tray: a small
// frameless window that stays on top in a corner of the screen, never takes
// the keyboard focus, and shows the tray's picture and hint. A click on it is
// the tray icon's click.

#include <QWidget>

class QLabel;

namespace vidlomar {

class TTrayFallbackWindow final : public QWidget {
    Q_OBJECT
  public:
    TTrayFallbackWindow();
    void SetPicture(const QIcon& picture);
    // The hint goes into the tooltip; `shortText` is the window's own line.
    void SetHint(const QString& hint, const QString& shortText);
    // Bottom right of the primary screen's free area.
    void PlaceInCorner();

  signals:
    void Clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QLabel* picture_;
    QLabel* text_;
};

}  // namespace vidlomar
