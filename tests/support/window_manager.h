#pragma once
// A window manager on a test's X server (openbox): _NET_ACTIVE_WINDOW and
// window frames come from it, not from the server. Started for the display,
// waited for until it announces itself on the root window, stopped when it
// goes.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vidlomar::testing {

class WindowManager {
  public:
    explicit WindowManager(const std::string& display,
                           std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("DISPLAY", display.c_str(), 1);
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, 1);
            ::dup2(devNull, 2);
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (pid_ < 0)
            return;
        connection_ = xcb_connect(display.c_str(), nullptr);
        xcb_connection_t* connection = connection_;
        if (!xcb_connection_has_error(connection)) {
            // Property changes on the root wake the wait; the check follows each.
            const xcb_window_t root =
                xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        }
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (!xcb_connection_has_error(connection) && std::chrono::steady_clock::now() < end) {
            if (Announced(connection) && Manages(connection, end)) {
                running_ = true;
                break;
            }
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            pollfd wait{xcb_get_file_descriptor(connection), POLLIN, 0};
            ::poll(&wait, 1, 100);
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
                std::free(event);
        }
    }
    ~WindowManager() {
        // Held open till now: a later client would get the probes' window
        // ids, and the manager may still act on requests it read for them.
        if (connection_)
            xcb_disconnect(connection_);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool Running() const { return running_; }

  private:
    // _NET_SUPPORTING_WM_CHECK is on the root: the manager is up.
    static bool Announced(xcb_connection_t* connection) {
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        if (!atom)
            return false;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_get_property_reply_t* property = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        const bool set = property && xcb_get_property_value_length(property) >= 4;
        std::free(property);
        std::free(atom);
        return set;
    }

    // A window of ours gets WM_STATE from the manager: it takes windows in.
    // Right after it announced itself it may miss a window mapped then, so
    // each try is a fresh window.
    static bool Manages(xcb_connection_t* connection, std::chrono::steady_clock::time_point end) {
        const char name[] = "WM_STATE";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        if (!atom)
            return false;
        const xcb_atom_t wmState = atom->atom;
        std::free(atom);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        bool managed = false;
        while (!managed && std::chrono::steady_clock::now() < end) {
            const xcb_window_t probe = xcb_generate_id(connection);
            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 10, 10,
                              0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                              XCB_CW_EVENT_MASK, &mask);
            xcb_map_window(connection, probe);
            const auto tryEnd =
                std::min(end, std::chrono::steady_clock::now() + std::chrono::milliseconds(500));
            while (!managed && std::chrono::steady_clock::now() < tryEnd) {
                xcb_get_property_reply_t* state =
                    xcb_get_property_reply(connection,
                                           xcb_get_property(connection, 0, probe, wmState,
                                                            XCB_GET_PROPERTY_TYPE_ANY, 0, 1),
                                           nullptr);
                managed = state && state->type != XCB_ATOM_NONE;
                std::free(state);
                pollfd wait{xcb_get_file_descriptor(connection), POLLIN, 0};
                if (!managed)
                    ::poll(&wait, 1, 50);
                while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
                    std::free(event);
            }
            xcb_destroy_window(connection, probe);
        }
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        return managed;
    }

    xcb_connection_t* connection_ = nullptr;
    pid_t pid_ = -1;
    bool running_ = false;
};

}  // namespace vidlomar::testing
