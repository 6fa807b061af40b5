#pragma once
// What the watcher says about a window: the client window a window manager's
// frame holds, its title and its process, read from the window properties.

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace vidlomar {

struct TWindowDetails {
    xcb_window_t client = 0;  // the window itself when it is not a frame
    std::string title;        // UTF-8, at most 300 characters
    int pid = 0;              // _NET_WM_PID, 0 when unset
};

class TX11WindowInfo {
  public:
    TX11WindowInfo(xcb_connection_t* connection, xcb_window_t root);

    // Details of `window`, a child of the root (a frame, or a window without one).
    TWindowDetails Describe(xcb_window_t window);
    // Details of a client window as it is.
    TWindowDetails DescribeClient(xcb_window_t client);
    // The window manager's active window; none when unset or none is active.
    std::optional<xcb_window_t> ActiveWindow();
    void RememberFrame(xcb_window_t frame, xcb_window_t client) { clients_[frame] = client; }
    // A destroyed window leaves the cache of frames.
    void Forget(xcb_window_t window) { clients_.erase(window); }
    xcb_atom_t ActiveWindowAtom() const { return activeWindow_; }

  private:
    std::optional<xcb_window_t> FindClient(xcb_window_t window, int depth);
    bool HasWmState(xcb_window_t window);

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_atom_t netWmName_ = 0;
    xcb_atom_t utf8String_ = 0;
    xcb_atom_t wmState_ = 0;
    xcb_atom_t netWmPid_ = 0;
    xcb_atom_t activeWindow_ = 0;
    std::unordered_map<xcb_window_t, xcb_window_t> clients_;  // frame -> client
};

// `text` cut to at most `count` UTF-8 characters.
std::string CutUtf8(const std::string& text, size_t count);
// ISO 8859-1 bytes (WM_NAME of type STRING) as UTF-8.
std::string Latin1ToUtf8(const std::string& text);

}  // namespace vidlomar
