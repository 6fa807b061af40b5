#include "recording_tray.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QSystemTrayIcon>

#include "strings/ui_text.h"
#include "tray_fallback_window.h"

// The icons are in this static library's own resource file, registered once.
static void InitRecordingIcons() {
    // Kept in a function outside the namespace because Q_INIT_RESOURCE declares an external symbol
    // and cannot be used inside one.
    Q_INIT_RESOURCE(recording_icons);
}

namespace vidlomar {
namespace {

// Indexed by TTrayPicture, so the order must match the enum.
const char* const kPictureFiles[] = {
    ":/recording/tray_recording.svg",
    ":/recording/tray_capturing.svg",
    ":/recording/tray_finishing.svg",
    ":/recording/tray_paused.svg",
};

// Drawn at the usual tray and panel sizes, so no image plug-in is needed.
QIcon DrawIcon(const char* file) {
    QSvgRenderer renderer{QString::fromLatin1(file)};
    QIcon icon;
    for (const int sizePx : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(sizePx, sizePx);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        // The painter has to finish with the pixmap before the icon takes its shared copy.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

QIcon TRecordingTray::PictureIcon(TTrayPicture picture) {
    // Drawn once, at the first call, and kept. The resources must be registered by then, which is
    // why the constructor calls InitRecordingIcons before anything that refreshes.
    static const std::array<QIcon, 4> icons = {
        DrawIcon(kPictureFiles[0]), DrawIcon(kPictureFiles[1]), DrawIcon(kPictureFiles[2]),
        DrawIcon(kPictureFiles[3])};
    return icons[static_cast<size_t>(picture)];
}

TRecordingTray::TRecordingTray(TPlace place, QObject* parent) : QObject(parent) {
    InitRecordingIcons();
    if (place == TPlace::Automatic && QSystemTrayIcon::isSystemTrayAvailable()) {
        icon_ = new QSystemTrayIcon(this);
        connect(
            icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Other reasons, such as the context menu or a middle click, are ignored.
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
                    emit Clicked();
                }
            });
    } else {
        fallback_ = std::make_unique<TTrayFallbackWindow>();
        connect(fallback_.get(), &TTrayFallbackWindow::Clicked, this, &TRecordingTray::Clicked);
    }
    ShowStartHint();
    Refresh();
}

TRecordingTray::~TRecordingTray() = default;

void TRecordingTray::Show() {
    visible_ = true;
    if (icon_ != nullptr) {
        icon_->show();
    } else {
        fallback_->PlaceInCorner();
        fallback_->show();
        fallback_->raise();
    }
}

void TRecordingTray::Hide() {
    visible_ = false;
    if (icon_ != nullptr)
        icon_->hide();
    else
        fallback_->hide();
}

void TRecordingTray::SetPicture(TTrayPicture picture) {
    picture_ = picture;
    Refresh();
}

void TRecordingTray::SetHint(const QString& hint) {
    hint_ = hint;
    Refresh();
}

void TRecordingTray::ShowStartHint() {
    frames_ = -1;
    SetHint(Text("TrayHintRecording"));
}

void TRecordingTray::ShowFrameCount(int frames) {
    frames_ = frames;
    SetHint(Text("TrayHintFrames").replace("%d", QString::number(frames)));
}

bool TRecordingTray::Covers(QPoint point) const {
    return fallback_ != nullptr && fallback_->isVisible() && fallback_->geometry().contains(point);
}

// internalWinId does not create a native window as winId would. It is 0 until one exists, so a
// `window` of 0 is ruled out first or it would match.
bool TRecordingTray::IsStandIn(quintptr window) const {
    return fallback_ != nullptr && window != 0 && fallback_->internalWinId() == window;
}

QWidget* TRecordingTray::FallbackWindow() const {
    return fallback_.get();
}

void TRecordingTray::Refresh() {
    const QIcon picture = PictureIcon(picture_);
    if (icon_ != nullptr) {
        icon_->setIcon(picture);
        icon_->setToolTip(hint_);
    } else {
        static const char* const kStateKeys[] = {"TrayStateRecording", "TrayStateCapturing",
                                                 "TrayStateFinishing", "TrayStatePaused"};
        QString shortText = Text(kStateKeys[static_cast<size_t>(picture_)]);
        // Zero counts as a number to show: after ShowFrameCount(0) the line ends in "  0", while
        // after ShowStartHint it is the state text alone.
        if (frames_ >= 0)
            shortText += "  " + QString::number(frames_);
        fallback_->SetPicture(picture);
        fallback_->SetHint(hint_, shortText);
    }
}

}  // namespace vidlomar
