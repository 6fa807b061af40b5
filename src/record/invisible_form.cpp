/*
 * Shows a movable frame around the area to capture and reports its origin and size by signals. The
 * mask and the input shape are made from the child widgets that are visible, so a change in which
 * of them show needs RebuildShape after it. Size changes come together in SizeChanged, which
 * redoes layout, label and shape. Mouse drags arrive through eventFilter, run from BeginMouseMove
 * to FinishMouseMove, and are carried out by the window manager where it takes them, else by
 * FollowMouse. frameLinesShown_ decides whether the capture area is the inside of the frame or the
 * whole window.
 */
#include "invisible_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRegion>
#include <QScreen>
#include <QWindow>

#include "instruction_panel.h"
#include "qt_x11.h"
#include "size_grip.h"
#include "strings/ui_text.h"
#include "x11/x11_desktop.h"
#include "x11/x11_window_shape.h"

namespace vidlomar {
namespace {

constexpr int kLineWidthPx = 2;
constexpr int kSmallestSidePx = 64;
// A size by the keys keeps a side above this.
constexpr int kSmallestKeySidePx = 128;
constexpr int kTopTimerMs = 1000;
constexpr int kMoveEndPollMs = 20;

// `format` with its first two "%s" replaced by `first` and `second`.
QString FillTwo(QString format, int first, int second) {
    for (const int value : {first, second}) {
        // The last marker filled has become digits, so a search from the start finds the next; a
        // text with too few markers leaves a value out.
        const int at = format.indexOf(QLatin1String("%s"));
        if (at >= 0)
            format.replace(at, 2, QString::number(value));
    }
    return format;
}

}  // namespace

TInvisibleForm::TInvisibleForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("InvisibleForm");
    setMinimumSize(kSmallestSidePx, kSmallestSidePx);
    setFocusPolicy(Qt::StrongFocus);
    setProperty("helpTopic", QString::fromLatin1(kTipsTopic));

    // The system's BGR notation 0x0000FF is pure red, 0x0000EC a darker red.
    const QColor red(0xFF, 0x00, 0x00);
    const QColor darkRed(0xEC, 0x00, 0x00);
    const char* names[] = {"frameTop", "frameBottom", "frameLeft", "frameRight"};
    for (size_t i = 0; i < lines_.size(); ++i) {
        QWidget* line = new QWidget(this);
        line->setObjectName(names[i]);
        line->setAutoFillBackground(true);
        QPalette colour = line->palette();
        colour.setColor(QPalette::Window, i == 0 || i == 2 ? red : darkRed);
        line->setPalette(colour);
        line->setCursor(Qt::SizeAllCursor);
        line->installEventFilter(this);
        lines_[i] = line;
    }

    panel_ = new TInstructionPanel(this);
    for (QWidget* surface : panel_->DragSurfaces()) {
        surface->setCursor(Qt::SizeAllCursor);
        surface->installEventFilter(this);
    }
    connect(panel_, &TInstructionPanel::StartClicked, this, &TInvisibleForm::startButtonClick);
    connect(panel_, &TInstructionPanel::CancelClicked, this, &TInvisibleForm::cancelButtonClick);
    connect(panel_, &TInstructionPanel::TipsClicked, this,
            [this] { emit HelpRequested(QString::fromLatin1(kTipsTopic)); });
    connect(panel_, &TInstructionPanel::ApplyClicked, this, &TInvisibleForm::applyButtonClick);

    grip_ = new TSizeGrip(this);
    grip_->installEventFilter(this);

    // A member that is also a child: it is destroyed with the members, before QWidget deletes its
    // children, and so is not deleted twice.
    topTimer_.setParent(this);
    topTimer_.setObjectName("topTimer");
    topTimer_.setInterval(kTopTimerMs);
    connect(&topTimer_, &QTimer::timeout, this, &TInvisibleForm::topTimerTimer);
    topTimer_.start();
    moveEndPoll_.setInterval(kMoveEndPollMs);
    // Runs only while the window manager carries the drag, and ends it once the button is up or
    // there is no X connection to ask.
    connect(&moveEndPoll_, &QTimer::timeout, this, [this] {
        xcb_connection_t* x11 = QtX11Connection();
        if (!x11 || !PointerButtonHeld(x11, static_cast<xcb_window_t>(winId())))
            FinishMouseMove();
    });

    // A hidden widget gets its resize event only when shown, so layout, label and shape are set
    // here by hand, after the parts they use exist.
    resize(320, 240);
    SizeChanged();
}

void TInvisibleForm::SetGeometryPx(int left, int top, int width, int height) {
    setGeometry(left, top, width, height);
    SizeChanged();
}

void TInvisibleForm::HideAdjusting() {
    panel_->hide();
    grip_->hide();
    RebuildShape();
}

void TInvisibleForm::HideFrameLines() {
    // Cleared before the calls below: RefreshLabel then leaves out the size, CaptureRect gives the
    // whole window and eventFilter starts no more drags.
    frameLinesShown_ = false;
    for (QWidget* line : lines_)
        line->hide();
    grip_->hide();
    for (QWidget* surface : panel_->DragSurfaces())
        surface->setCursor(Qt::ArrowCursor);
    RefreshLabel();
    RebuildShape();
}

void TInvisibleForm::OpenCustomSize() {
    // RefreshLabel leaves this prompt alone while the custom size panel is open.
    panel_->SetLabelText(Text("CaptureCustomSizeLabel"));
    panel_->OpenCustomSize(CaptureRect().size());
}

bool TInvisibleForm::Adjusting() const {
    return panel_->isVisibleTo(this);
}

QRect TInvisibleForm::CaptureRect() const {
    const QRect window = geometry();
    if (!frameLinesShown_)
        return window;
    // A window of 324 × 244 at (100, 100) captures 320 × 240 from (102, 102).
    return window.adjusted(kLineWidthPx, kLineWidthPx, -kLineWidthPx, -kLineWidthPx);
}

QString TInvisibleForm::LabelText() const {
    return panel_->LabelText();
}

void TInvisibleForm::SetTopmost(bool on) {
    // With the timer running, topTimerTimer could put the window on top again. The flag goes to
    // the native window where there is one, because QWidget::setWindowFlag hides a widget that is
    // shown.
    topTimer_.stop();
    if (QWindow* window = windowHandle())
        window->setFlag(Qt::WindowStaysOnTopHint, on);
    else
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
}

void TInvisibleForm::SetAutoCapture(bool on) {
    autoCapture_ = on;
    RefreshLabel();
}

void TInvisibleForm::SetMouseWatchHook(std::function<void(bool watching)> hook) {
    mouseWatchHook_ = std::move(hook);
}

void TInvisibleForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SizeChanged();
}

void TInvisibleForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The native window exists by now, so the input shape, which RebuildShape skips without one,
    // can be set.
    RebuildShape();
}

void TInvisibleForm::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_F1) {
        emit HelpRequested(QString::fromLatin1(kTipsTopic));
        return;
    }
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (!arrow || !Adjusting()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Arrows on the keypad carry KeypadModifier, which would keep Shift from matching. Shift alone
    // sizes and other combinations move; only a move that took place is reported, as sizing leaves
    // the top left corner where it is.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ShiftModifier)
        SizeByKey(key);
    else if (MoveByKey(key))
        emit CaptureMoved(pos() + QPoint(kLineWidthPx, kLineWidthPx));
}

// A left press is only noted, and a later move with the button held starts the drag. From then on
// mouse moves are swallowed here. The release ends a drag in which the window follows the mouse
// itself; one run by the window manager ends through moveEndPoll_.
bool TInvisibleForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ContextMenu:
            if (watched != grip_ && !std::count(lines_.begin(), lines_.end(), watched)) {
                ShowSizeMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
                return true;
            }
            break;
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                pressed_ = true;
                pressGlobal_ = mouse->globalPosition().toPoint();
            }
            break;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint global = mouse->globalPosition().toPoint();
            if (moving_) {
                if (!managerMoves_)
                    FollowMouse(global);
                return true;
            }
            if (!pressed_ || !(mouse->buttons() & Qt::LeftButton) || !frameLinesShown_)
                break;
            // A button starts a move only when dragged, so a click still clicks.
            if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
                // With a drag distance of 10, a pointer gone from (100, 100) to (104, 103) is 7
                // away and still makes a click.
                if ((global - pressGlobal_).manhattanLength() < QApplication::startDragDistance())
                    break;
                // A button that is no longer down emits no click when the mouse is released.
                button->setDown(false);
            }
            BeginMouseMove(watched == grip_, global);
            return true;
        }
        case QEvent::MouseButtonRelease:
            pressed_ = false;
            if (moving_ && !managerMoves_) {
                FinishMouseMove();
                return true;
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void TInvisibleForm::startButtonClick() {
    panel_->hide();
    grip_->hide();
    // The timer may have stopped itself already; started again, it lifts the window once more when
    // the user goes to another application.
    topTimer_.start();
    RebuildShape();
    emit StartClicked(CaptureRect());
}

void TInvisibleForm::cancelButtonClick() {
    topTimer_.stop();
    emit CancelClicked();
}

void TInvisibleForm::applyButtonClick(QSize innerSize) {
    panel_->CloseCustomSize();
    resize(innerSize.width() + 2 * kLineWidthPx, innerSize.height() + 2 * kLineWidthPx);
    // When the size did not change there is no resize event, and the label would keep the custom
    // size prompt.
    RefreshLabel();
}

void TInvisibleForm::topTimerTimer() {
    // While the user works in the window it stays as it is; once another
    // window has the focus, this one is put above everything once.
    if (frameLinesShown_ && !isActiveWindow()) {
        topTimer_.stop();
        MakeTopmost();
    }
}

// The resize rule: at least 64 × 64 (the minimum size holds it), the grip
// back in its corner, the custom size panel closed, label and shape anew.
void TInvisibleForm::SizeChanged() {
    LayOut();
    // This also runs for calls that keep the size, and those must not close a custom size panel
    // the user has open.
    if (size() != laidOutSize_) {
        laidOutSize_ = size();
        panel_->CloseCustomSize();
    }
    RefreshLabel();
    RebuildShape();
}

void TInvisibleForm::LayOut() {
    const int w = width();
    const int h = height();
    lines_[0]->setGeometry(0, 0, w, kLineWidthPx);
    lines_[1]->setGeometry(0, h - kLineWidthPx, w, kLineWidthPx);
    lines_[2]->setGeometry(0, kLineWidthPx, kLineWidthPx, h - 2 * kLineWidthPx);
    lines_[3]->setGeometry(w - kLineWidthPx, kLineWidthPx, kLineWidthPx, h - 2 * kLineWidthPx);
    grip_->move(w - 1 - grip_->width(), h - 1 - grip_->height());
}

void TInvisibleForm::RefreshLabel() {
    if (panel_->CustomSizeOpen())
        return;
    const QString hint = Text(autoCapture_ ? "CaptureHintAuto" : "CaptureHintManual");
    if (!frameLinesShown_) {
        panel_->SetLabelText(hint);
        return;
    }
    const QSize inner = CaptureRect().size();
    panel_->SetLabelText(FillTwo(Text("CaptureSizeLabel"), inner.width(), inner.height()) + hint);
}

// The window keeps only its visible parts: the frame lines and, before Start,
// the panel and the grip. The X server's input shape is set to the same
// rectangles, so no click inside the frame lands on this window.
void TInvisibleForm::RebuildShape() {
    QRegion shape;
    for (QWidget* child :
         std::initializer_list<QWidget*>{lines_[0], lines_[1], lines_[2], lines_[3], panel_, grip_})
        if (child->isVisibleTo(this))
            shape += child->geometry();
    // The panel is 218 × 99 at (10, 10) and the window may be as small as 64 × 64, so what sticks
    // out is cut off.
    shape &= rect();
    // An empty mask would mean "no mask": a pixel outside the window leaves
    // nothing of it drawn instead.
    setMask(shape.isEmpty() ? QRegion(-1, -1, 1, 1) : shape);

    // internalWinId is 0 before the native window exists and, unlike winId, does not create one.
    xcb_connection_t* x11 = QtX11Connection();
    if (!x11 || !internalWinId() || !HasShapeExtension(x11))
        return;
    const qreal ratio = devicePixelRatioF();
    std::vector<TScreenRect> rects;
    for (const QRect& part : shape)
        rects.push_back({qRound(part.x() * ratio), qRound(part.y() * ratio),
                         qRound(part.width() * ratio), qRound(part.height() * ratio)});
    SetInputShape(x11, static_cast<xcb_window_t>(internalWinId()), rects);
    xcb_flush(x11);
}

void TInvisibleForm::ShowSizeMenu(QPoint globalPos) {
    QMenu menu(this);
    menu.setObjectName("sizeMenu");
    menu.addAction(Text("CaptureChooseSize"), this, &TInvisibleForm::OpenCustomSize);
    menu.exec(globalPos);
}

// Not topmost, then topmost again, without moving, sizing or activating it:
// the window manager puts it back above windows raised since.
void TInvisibleForm::MakeTopmost() {
    QWindow* window = windowHandle();
    if (!window)
        return;
    const Qt::WindowFlags flags = window->flags();
    window->setFlags(flags & ~Qt::WindowStaysOnTopHint);
    // Handling events here lets the first change go out before the second is made; user input
    // stays queued, so no click or key is handled midway. topTimerTimer has stopped its timer
    // before the call, so it cannot fire in here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    window->setFlags(flags | Qt::WindowStaysOnTopHint);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    raise();
}

// The window manager moves or sizes the window while the button is held (a
// poll of the pointer sees the end); without one the window follows the mouse.
void TInvisibleForm::BeginMouseMove(bool resize, QPoint globalPos) {
    moving_ = true;
    resizing_ = resize;
    startPos_ = pos();
    startSize_ = size();
    if (autoCapture_ && mouseWatchHook_)
        mouseWatchHook_(false);
    // Qt's own request names the wrong starting point on X11; this one names the press.
    xcb_connection_t* x11 = QtX11Connection();
    const qreal ratio = devicePixelRatioF();
    // The result steers the rest of the drag: if true, eventFilter does not end it on the release
    // and the poll finds the end; if false, each mouse move places the window.
    managerMoves_ =
        x11 && StartManagerDrag(x11, static_cast<xcb_window_t>(winId()),
                                qRound(pressGlobal_.x() * ratio), qRound(pressGlobal_.y() * ratio),
                                resize ? TManagerDrag::SizeBottomRight : TManagerDrag::Move);
    if (managerMoves_)
        moveEndPoll_.start();
    else
        FollowMouse(globalPos);
}

void TInvisibleForm::FollowMouse(QPoint globalPos) {
    // Measured from the press, not from the last event, so skipped events add no error: press at
    // (500, 400), pointer at (530, 390), and 320 × 240 becomes 350 × 230.
    const QPoint delta = globalPos - pressGlobal_;
    if (resizing_)
        resize(startSize_.width() + delta.x(), startSize_.height() + delta.y());
    else
        move(startPos_ + delta);
}

void TInvisibleForm::FinishMouseMove() {
    moveEndPoll_.stop();
    moving_ = false;
    pressed_ = false;
    QPoint origin = pos();
    // Qt may not have seen the manager's last move yet; the server knows.
    if (xcb_connection_t* x11 = QtX11Connection(); x11 && managerMoves_) {
        if (const auto now = WindowScreenRect(x11, static_cast<xcb_window_t>(winId())))
            origin = {now->left, now->top};
    }
    managerMoves_ = false;
    emit CaptureMoved(origin + QPoint(kLineWidthPx, kLineWidthPx));
    RefreshLabel();
    if (autoCapture_ && mouseWatchHook_)
        mouseWatchHook_(true);
}

bool TInvisibleForm::MoveByKey(int key) {
    const QRect screen = this->screen()->geometry();
    const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
    const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
    // On a screen 1920 wide from 0, a window 640 wide can go from x 1 to 1279. Only the axis of
    // the key is checked, so a window past an edge on the other axis can still move.
    const QPoint to = pos() + QPoint(dx, dy);
    // The window stays wholly inside the screen, off its very first row and column.
    if (dx != 0 && (to.x() <= screen.left() || to.x() + width() >= screen.left() + screen.width()))
        return false;
    if (dy != 0 && (to.y() <= screen.top() || to.y() + height() >= screen.top() + screen.height()))
        return false;
    move(to);
    return true;
}

bool TInvisibleForm::SizeByKey(int key) {
    const QRect screen = this->screen()->geometry();
    const int dw = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
    const int dh = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
    // From 129 a step down would give 128 and is refused, so 129 is the smallest side the keys
    // leave; growing stops at the screen's own width or height.
    if (dw != 0 && (width() + dw <= kSmallestKeySidePx || width() >= screen.width()))
        return false;
    if (dh != 0 && (height() + dh <= kSmallestKeySidePx || height() >= screen.height()))
        return false;
    resize(width() + dw, height() + dh);
    return true;
}

}  // namespace vidlomar
