#include "tray_fallback_window.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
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
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    setStyleSheet(
        "TTrayFallbackWindow { background: #263238; border: 1px solid #455a64; }"
        " QLabel { color: #eceff1; }");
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
    if (isVisible())
        PlaceInCorner();
}

void TTrayFallbackWindow::PlaceInCorner() {
    adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    move(area.right() - width() - kScreenMarginPx, area.bottom() - height() - kScreenMarginPx);
}

void TTrayFallbackWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

}  // namespace vidlomar
