/*
 * Shows a picture and a line of text in a frameless window and turns a left click into the Clicked
 * signal. The window sizes itself to its text, so SetHint and PlaceInCorner work together: a new
 * text changes the width, and a visible window is then moved back to its corner.
 */
#include "tray_fallback_window.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>

namespace vidlomar {
namespace {

constexpr int kPictureSizePx = 32;
constexpr int kScreenMarginPx = 8;

}  // namespace

TTrayFallbackWindow::TTrayFallbackWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus) {
    setObjectName("trayFallbackWindow");
    setWindowTitle("Vidlomar recording");
    // Showing the window must not take activation from the program being recorded; the window flag
    // above covers later clicks.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::PointingHandCursor);
    // Dark, like a panel of the desktop, whatever the program's style.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0x26, 0x32, 0x38));
    colours.setColor(QPalette::WindowText, QColor(0xec, 0xef, 0xf1));
    setPalette(colours);
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 10, 6);
    layout->setSpacing(8);
    picture_ = new QLabel(this);
    picture_->setObjectName("trayPicture");
    picture_->setFixedSize(kPictureSizePx, kPictureSizePx);
    text_ = new QLabel(this);
    text_->setObjectName("trayText");
    layout->addWidget(picture_);
    layout->addWidget(text_);
}

void TTrayFallbackWindow::SetPicture(const QIcon& picture) {
    picture_->setPixmap(picture.pixmap(kPictureSizePx, kPictureSizePx));
}

void TTrayFallbackWindow::SetHint(const QString& hint, const QString& shortText) {
    setToolTip(hint);
    text_->setToolTip(hint);
    text_->setText(shortText);
    adjustSize();
    // Resizing keeps the top-left corner, so a longer text would push the right edge past the
    // margin. A hidden window is left where it is.
    if (isVisible())
        PlaceInCorner();
}

void TTrayFallbackWindow::PlaceInCorner() {
    // The size must be final first, since the position is worked out from it. For a free area of
    // 1920 × 1080 at (0, 0) and a window of 120 × 44, x is 1919 - 120 - 8 = 1791 and y is 1079 -
    // 44 - 8 = 1027.
    adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    move(area.right() - width() - kScreenMarginPx, area.bottom() - height() - kScreenMarginPx);
}

void TTrayFallbackWindow::mouseReleaseEvent(QMouseEvent* event) {
    // The window keeps the mouse while the button is down, so a release can arrive from outside
    // it; dragging off before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

}  // namespace vidlomar
