/*
 * Turns events delivered on the watcher's thread into Qt signals on the thread of the TWatch
 * object. WatchStart loads the X11 connection and the lock when first needed, and WatchStop drops
 * both once no kind is running. In between, an event passes from the sink through a queued call to
 * Dispatch, which sorts it by type and emits the matching signal. A failed load sets failed_,
 * which nothing clears, so later starts return quietly.
 */
#include "watch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdio>

#include "dialogs/std_message.h"
#include "strings/string_table.h"
#include "x11/recording_lock.h"
#include "x11/x11_watcher.h"

namespace vidlomar {

// Hands each event to the GUI thread as a queued call on the watch: queued
// calls to one object run in the order they were posted, and those still
// waiting go with the object.
class TWatch::TQueuedSink : public TWatchSink {
  public:
    explicit TQueuedSink(TWatch& watch) : watch_(watch) {}
    void Deliver(const TWatchEvent& event) override {
        // The event is captured by value because the call runs later, when the caller's reference
        // may be gone.
        QMetaObject::invokeMethod(
            &watch_, [watch = &watch_, event] { watch->Dispatch(event); }, Qt::QueuedConnection);
    }

  private:
    TWatch& watch_;
};

namespace {

QString Text(const char* key) {
    return QString::fromStdString(Str(key));
}

Qt::KeyboardModifiers ModifiersOf(unsigned modifiers) {
    Qt::KeyboardModifiers shift;
    if (modifiers & ModifierShift)
        shift |= Qt::ShiftModifier;
    if (modifiers & ModifierControl)
        shift |= Qt::ControlModifier;
    if (modifiers & ModifierAlt)
        shift |= Qt::AltModifier;
    return shift;
}

}  // namespace

TWatch::TWatch(QObject* parent, std::string display, std::string lockPath)
    : QObject(parent),
      display_(std::move(display)),
      lockPath_(std::move(lockPath)),
      sink_(std::make_unique<TQueuedSink>(*this)),
      showMessage_([](const QString& text) { TstdMessage::ShowError(nullptr, text); }) {}

TWatch::~TWatch() {
    Unload();
}

bool TWatch::Running() const {
    return watcher_ && watcher_->Running();
}

TWatchSink& TWatch::Sink() {
    return *sink_;
}

void TWatch::WatchStart(int kind) {
    if (kind < 0 || kind > 2)
        return;
    // Load runs for the first kind; further kinds share the same watcher. After a failure watcher_
    // is null, so the next check ends the call.
    if (!watcher_ && !failed_ && !Load())
        return;
    if (!watcher_)
        return;
    watcher_->Start(static_cast<TWatchKind>(kind));
    ++activeCount_;
}

void TWatch::WatchStop(int kind) {
    if (!watcher_ || kind < 0 || kind > 2)
        return;
    watcher_->Stop(static_cast<TWatchKind>(kind));
    activeCount_ = std::max(0, activeCount_ - 1);
    // With kinds 0 and 1 running, stopping 0 keeps the connection and stopping 1 drops it. failed_
    // stays false here, so a later WatchStart can load again.
    if (!watcher_->Running())
        Unload();
}

// The connection first (it says whether this display can be watched at
// all), then the lock: taken, or when another program holds it, tried once
// more after saying so.
bool TWatch::Load() {
    try {
        // If the constructor throws, watcher_ stays null. The later failures reach the same state
        // through Fail, so a false result means nothing is loaded.
        watcher_ = std::make_unique<TX11Watcher>(*sink_, display_);
    } catch (const TX11Error& error) {
        std::fprintf(stderr, "[x11] %s\n", error.what());
        Fail(Text("WatchUnavailable"));
        return false;
    }
    try {
        lock_ = std::make_unique<TRecordingLock>(lockPath_);
        if (!lock_->Acquire()) {
            showMessage_(Text("WatchOverriding"));
            // The first attempt is given up before the second, so that Acquire starts afresh.
            lock_->Release();
            if (!lock_->Acquire()) {
                Fail(Text("WatchCannotOverride"));
                return false;
            }
        }
    } catch (const TRecordingLockError& error) {
        std::fprintf(stderr, "[x11] %s\n", error.what());
        Fail(Text("WatchLockUnavailable"));
        return false;
    }
    return true;
}

void TWatch::Fail(const QString& text) {
    failed_ = true;
    // The connection and the lock go before the message, so neither is held while the handler
    // runs.
    Unload();
    showMessage_(text);
}

void TWatch::Unload() {
    // The order matters: the watcher's thread has ended before the lock is given up, so nothing is
    // watched without it. Events already queued are still dispatched afterwards, unless the TWatch
    // object itself is destroyed.
    watcher_.reset();  // stops every kind and joins the thread
    lock_.reset();
    activeCount_ = 0;
}

void TWatch::Dispatch(const TWatchEvent& event) {
    if (const auto* mouse = std::get_if<TMouseWatchEvent>(&event))
        DispatchMouse(*mouse);
    else if (const auto* key = std::get_if<TKeyWatchEvent>(&event))
        emit OnKeyNative(key->key, key->keyData);
    else if (const auto* window = std::get_if<TWindowWatchEvent>(&event))
        DispatchWindow(*window);
}

// The low four bits say which event; a double click is a down (never sent
// by the X11 watcher), anything unknown a left up.
void TWatch::DispatchMouse(const TMouseWatchEvent& mouse) {
    const Qt::KeyboardModifiers shift = ModifiersOf(mouse.modifiers);
    // Higher bits are dropped, so 0x21 is handled like 0x01.
    switch (mouse.message & 0x0F) {
        case MouseMove:
            // Moves carry no modifiers, even when the event has some.
            emit OnMouseMove(Qt::NoModifier, mouse.x, mouse.y);
            break;
        case MouseLeftDown:
        case MouseLeftDouble:
            emit OnMouseDown(Qt::LeftButton, shift, mouse.x, mouse.y);
            break;
        case MouseRightDown:
        case MouseRightDouble:
            emit OnMouseDown(Qt::RightButton, shift, mouse.x, mouse.y);
            break;
        case MouseMiddleDown:
        case MouseMiddleDouble:
            emit OnMouseDown(Qt::MiddleButton, shift, mouse.x, mouse.y);
            break;
        case MouseRightUp:
            emit OnMouseUp(Qt::RightButton, shift, mouse.x, mouse.y);
            break;
        case MouseMiddleUp:
            emit OnMouseUp(Qt::MiddleButton, shift, mouse.x, mouse.y);
            break;
        default:
            emit OnMouseUp(Qt::LeftButton, shift, mouse.x, mouse.y);
            break;
    }
}

void TWatch::DispatchWindow(const TWindowWatchEvent& window) {
    // Own windows are dropped before the title is remembered. With the default settings,
    // activating "A", then a window of this program, then "A" again reports "A" once.
    if (!notifyOwnEvents_ && IsOwnWindow(window))
        return;
    const QString title = QString::fromStdString(window.title);
    const auto id = static_cast<quintptr>(window.window);
    switch (window.type) {
        case WindowCreated:
            emit OnWindowCreated(id, title);
            break;
        case WindowDestroyed:
            emit OnWindowDestroyed(id, title);
            break;
        case WindowActivated: {
            const bool repeated = title == lastActivatedTitle_;
            // Stored even when the signal is held back, so the comparison is with the last
            // activation that passed the filter. Titles "A", "A", "B", "A" give three signals, the
            // second "A" being skipped unless repeatedEvents_ is on.
            lastActivatedTitle_ = title;
            if (!repeated || repeatedEvents_)
                emit OnWindowActivated(id, title);
            break;
        }
        // Any other type is passed on as a shell event, with its message number unchanged.
        default:
            emit OnActivateShellWindow(id, window.message, title);
            break;
    }
}

// By the process the window names, else by the windows Qt made here.
bool TWatch::IsOwnWindow(const TWindowWatchEvent& window) const {
    // A named process settles the question either way; the window list is searched just for
    // windows that name none.
    if (window.ownerPid != 0)
        return window.ownerPid == QCoreApplication::applicationPid();
    if (window.window == 0)
        return false;
    const auto windows = QGuiApplication::allWindows();
    return std::any_of(windows.begin(), windows.end(), [&](QWindow* own) {
        // handle() is tested first because winId() would create a native window for a QWindow that
        // has none yet.
        return own->handle() && own->winId() == static_cast<WId>(window.window);
    });
}

}  // namespace vidlomar
