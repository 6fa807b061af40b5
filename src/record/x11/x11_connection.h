#pragma once
// One connection to the X server, owned: the screen grabber and the input
// watcher each keep their own, so neither waits on the other's traffic and
// the watcher can live on its own thread. Qt's connection is never shared.

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace vidlomar {

// A reply or an event of xcb, which the caller frees with free().
template <typename T>
using TX11Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
TX11Reply<T> OwnReply(T* reply) {
    return TX11Reply<T>(reply, &std::free);
}

// No X server to talk to, or it lacks what recording needs.
class TX11Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TX11Connection {
  public:
    // `display` empty: $DISPLAY. Throws TX11Error when no X server answers.
    explicit TX11Connection(const std::string& display = {});
    ~TX11Connection();
    TX11Connection(const TX11Connection&) = delete;
    TX11Connection& operator=(const TX11Connection&) = delete;

    xcb_connection_t* Get() const { return connection_; }
    xcb_screen_t* Screen() const { return screen_; }
    xcb_window_t Root() const { return screen_->root; }
    // For a QSocketNotifier or poll().
    int FileDescriptor() const { return xcb_get_file_descriptor(connection_); }
    // The server offers the extension `name` (e.g. "MIT-SHM", "XInputExtension").
    bool HasExtension(const char* name) const;
    // The connection broke (server gone); every call after it fails.
    bool Broken() const { return xcb_connection_has_error(connection_) != 0; }

  private:
    xcb_connection_t* connection_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
};

}  // namespace vidlomar
