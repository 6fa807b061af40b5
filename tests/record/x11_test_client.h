#pragma once
// The other side of a watcher test: a client of the test's X server that
// makes, titles, maps and moves windows, and xdotool, which types and clicks
// through the XTEST extension as a user would.

#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "x11/watch_sink.h"
#include "x11/x11_connection.h"

namespace vidlomar::testing {

// Runs `xdotool arguments` on `display`; true when it succeeded.
inline bool Xdotool(const std::string& display, const std::string& arguments) {
    return std::system(("DISPLAY=" + display + " xdotool " + arguments).c_str()) == 0;
}

class TestWindows {
  public:
    explicit TestWindows(const std::string& display) : connection_(display) {}

    xcb_window_t Make(const std::string& title, bool overrideRedirect = false, int x = 50,
                      int y = 50) {
        xcb_connection_t* c = connection_.Get();
        const xcb_window_t window = xcb_generate_id(c);
        const uint32_t values[] = {connection_.Screen()->white_pixel, overrideRedirect ? 1u : 0u};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, connection_.Root(),
                          static_cast<int16_t>(x), static_cast<int16_t>(y), 200, 120, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, connection_.Screen()->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        SetProperty(window, "_NET_WM_NAME", Atom("UTF8_STRING"), title);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(title.size()), title.data());
        Sync();
        return window;
    }
    void Map(xcb_window_t window) {
        xcb_map_window(connection_.Get(), window);
        Sync();
    }
    // Waits, for at most ten seconds, until the window manager took the
    // window in (WM_STATE set on it).
    bool WaitManaged(xcb_window_t window) {
        xcb_connection_t* c = connection_.Get();
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
        const xcb_atom_t state = Atom("WM_STATE");
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                c, xcb_get_property(c, 0, window, state, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
            const bool set = reply && reply->type != XCB_ATOM_NONE;
            std::free(reply);
            if (set)
                return true;
            pollfd wait{xcb_get_file_descriptor(c), POLLIN, 0};
            ::poll(&wait, 1, 100);
            while (xcb_generic_event_t* event = xcb_poll_for_event(c))
                std::free(event);
        }
        return false;
    }
    // A titled window mapped and taken in by the window manager (none when it was not).
    std::optional<xcb_window_t> MakeManaged(const std::string& title) {
        const xcb_window_t window = Make(title);
        Map(window);
        if (!WaitManaged(window))
            return std::nullopt;
        return window;
    }
    void Move(xcb_window_t window, int x, int y) {
        const uint32_t values[] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y)};
        xcb_configure_window(connection_.Get(), window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                             values);
        Sync();
    }
    void Destroy(xcb_window_t window) {
        xcb_destroy_window(connection_.Get(), window);
        Sync();
    }
    // Stands for a window manager that lists `windows` as its clients.
    void SetClientList(const std::vector<xcb_window_t>& windows) {
        xcb_change_property(connection_.Get(), XCB_PROP_MODE_REPLACE, connection_.Root(),
                            Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 32,
                            static_cast<uint32_t>(windows.size()), windows.data());
        Sync();
    }
    void SetPid(xcb_window_t window, uint32_t pid) {
        xcb_change_property(connection_.Get(), XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_PID"),
                            XCB_ATOM_CARDINAL, 32, 1, &pid);
        Sync();
    }

  private:
    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_.Get(),
            xcb_intern_atom(connection_.Get(), 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : 0;
        std::free(reply);
        return atom;
    }
    void SetProperty(xcb_window_t window, const char* name, xcb_atom_t type,
                     const std::string& value) {
        xcb_change_property(connection_.Get(), XCB_PROP_MODE_REPLACE, window, Atom(name), type, 8,
                            static_cast<uint32_t>(value.size()), value.data());
    }
    void Sync() {
        std::free(xcb_get_input_focus_reply(connection_.Get(),
                                            xcb_get_input_focus(connection_.Get()), nullptr));
    }

    TX11Connection connection_;
};

// A sink that keeps what it is given; tests wait on it with a deadline.
class RecordedEvents : public TWatchSink {
  public:
    void Deliver(const TWatchEvent& event) override {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
        changed_.notify_all();
    }
    // Waits until `done` holds for the events so far, or ten seconds pass;
    // returns the events either way.
    std::vector<TWatchEvent> WaitFor(
        const std::function<bool(const std::vector<TWatchEvent>&)>& done) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return done(events_); });
        return events_;
    }
    std::vector<TWatchEvent> Events() {
        std::lock_guard lock(mutex_);
        return events_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<TWatchEvent> events_;
};

}  // namespace vidlomar::testing
