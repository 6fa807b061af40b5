#pragma once
// The system watcher as the recording sees it: the whole desktop's mouse,
// keyboard and window events as Qt signals on the GUI thread, in the order
// they happened. The X11 watcher does the watching on its own thread; this
// adapts it, holds the per-user lock while it watches, and reports a failure
// to watch once.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "x11/watch_sink.h"

namespace vidlomar {

class TRecordingLock;
class TX11Watcher;

class TWatch : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool running READ Running)
    Q_PROPERTY(bool NotifyOwnEvents READ NotifyOwnEvents WRITE SetNotifyOwnEvents)
    Q_PROPERTY(bool RepeatedEvents READ RepeatedEvents WRITE SetRepeatedEvents)

  public:
    using TMessageHandler = std::function<void(const QString& text)>;

    // `display` empty: $DISPLAY; `lockPath` empty: the user's runtime folder.
    explicit TWatch(QObject* parent = nullptr, std::string display = {}, std::string lockPath = {});
    ~TWatch() override;

    // At least one kind of watching is on.
    bool Running() const;
    // Window events of this program's own windows are reported too (default off).
    bool NotifyOwnEvents() const { return notifyOwnEvents_; }
    void SetNotifyOwnEvents(bool on) { notifyOwnEvents_ = on; }
    // An activation whose title equals the last one is reported too (default off).
    bool RepeatedEvents() const { return repeatedEvents_; }
    void SetRepeatedEvents(bool on) { repeatedEvents_ = on; }

    // Kind 0 mouse, 1 keyboard, 2 windows. The first start takes the lock and
    // connects; when that fails the message says why, once, and watching
    // stays off for good.
    void WatchStart(int kind);
    // With the last kind stopped, the connection and the lock go.
    void WatchStop(int kind);
    // Watching was refused (no input watching on this display, or another
    // program holds the lock).
    bool Failed() const { return failed_; }

    // Where the failure messages go; by default the program's error box.
    void SetMessageHandler(TMessageHandler handler) { showMessage_ = std::move(handler); }

    // Where the X11 watcher delivers, from its thread; a test may hand
    // events to it as well.
    TWatchSink& Sink();

  signals:
    // A shell event: `message` 24 (a window shown), 71 (moved or resized) or
    // 279 (a menu shown) for the window `codeOrWindow`.
    void OnActivateShellWindow(quintptr codeOrWindow, int message, QString title);
    void OnWindowActivated(quintptr window, QString title);
    void OnWindowCreated(quintptr window, QString title);
    void OnWindowDestroyed(quintptr window, QString title);
    // `keyData` is negative for a release.
    void OnKeyNative(int key, int keyData);
    // `button` a Qt::MouseButton; x, y in screen pixels. The X server has
    // no double click: a double click comes as two downs.
    void OnMouseDown(int button, Qt::KeyboardModifiers shift, int x, int y);
    void OnMouseUp(int button, Qt::KeyboardModifiers shift, int x, int y);
    void OnMouseMove(Qt::KeyboardModifiers shift, int x, int y);

  private:
    class TQueuedSink;
    bool Load();
    void Unload();
    void Fail(const QString& text);
    void Dispatch(const TWatchEvent& event);
    void DispatchMouse(const TMouseWatchEvent& mouse);
    void DispatchWindow(const TWindowWatchEvent& window);
    bool IsOwnWindow(const TWindowWatchEvent& window) const;

    std::string display_;
    std::string lockPath_;
    std::unique_ptr<TQueuedSink> sink_;
    std::unique_ptr<TRecordingLock> lock_;
    std::unique_ptr<TX11Watcher> watcher_;
    TMessageHandler showMessage_;
    bool notifyOwnEvents_ = false;
    bool repeatedEvents_ = false;
    bool failed_ = false;
    int activeCount_ = 0;
    QString lastActivatedTitle_;
};

}  // namespace vidlomar
