#pragma once
// What the recording window tests share: a plain X window of their own that
// counts the clicks it gets, xdotool on the suite's display, and waits.

#include <QTest>
#include <cstdlib>
#include <ostream>
#include <string>

#include "qt_x11.h"
#include "record/x11_test_client.h"
#include "x11/x11_connection.h"
#include "x11/x11_desktop.h"

inline std::ostream& operator<<(std::ostream& out, const QRect& rect) {
    return out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}
inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect;
}

namespace vidlomar::testing {

constexpr int kWaitMs = 10000;

// Runs xdotool on the suite's X server (DISPLAY).
inline bool Xdotool(const std::string& arguments) {
    return Xdotool(std::getenv("DISPLAY"), arguments);
}

inline std::string Point(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}

// Where the X server has `widget`'s window now (Qt learns of a manager's
// moves later).
inline QRect ServerRect(QWidget& widget) {
    const auto rect =
        WindowScreenRect(QtX11Connection(), static_cast<xcb_window_t>(widget.winId()));
    return rect ? QRect(rect->left, rect->top, rect->widthPx, rect->heightPx) : QRect();
}

// A top-level window of another client, with a title, that counts the button
// presses delivered to it.
class TClickCounter {
  public:
    TClickCounter(QRect rect, const std::string& title) {
        window_ = xcb_generate_id(x11_.Get());
        const uint32_t values[] = {x11_.Screen()->white_pixel,
                                   XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_EXPOSURE};
        xcb_create_window(x11_.Get(), XCB_COPY_FROM_PARENT, window_, x11_.Root(),
                          static_cast<int16_t>(rect.x()), static_cast<int16_t>(rect.y()),
                          static_cast<uint16_t>(rect.width()), static_cast<uint16_t>(rect.height()),
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, x11_.Screen()->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        xcb_change_property(x11_.Get(), XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, static_cast<uint32_t>(title.size()), title.data());
        xcb_map_window(x11_.Get(), window_);
        xcb_flush(x11_.Get());
    }
    ~TClickCounter() {
        xcb_destroy_window(x11_.Get(), window_);
        xcb_flush(x11_.Get());
    }

    xcb_window_t Window() const { return window_; }
    // Counts the presses that arrived so far.
    int Presses() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x11_.Get())) {
            if ((event->response_type & 0x7F) == XCB_BUTTON_PRESS)
                ++presses_;
            if ((event->response_type & 0x7F) == XCB_EXPOSE)
                exposed_ = true;
            std::free(event);
        }
        return presses_;
    }
    bool WaitExposed() {
        return QTest::qWaitFor(
            [this] {
                Presses();
                return exposed_;
            },
            kWaitMs);
    }
    QRect ScreenRect() {
        const auto rect = WindowScreenRect(x11_.Get(), window_);
        return rect ? QRect(rect->left, rect->top, rect->widthPx, rect->heightPx) : QRect();
    }

  private:
    TX11Connection x11_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    int presses_ = 0;
    bool exposed_ = false;
};

// Where `window`'s top-level ancestor (a manager's frame, or the window
// itself) lies in the root's stacking order, bottom 0; -1 when it is gone.
inline int StackingIndex(xcb_connection_t* x11, xcb_window_t window) {
    xcb_window_t root = XCB_WINDOW_NONE;
    for (;;) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(x11, xcb_query_tree(x11, window), nullptr);
        if (!tree)
            return -1;
        root = tree->root;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            break;
        window = parent;
    }
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x11, xcb_query_tree(x11, root), nullptr);
    if (!tree)
        return -1;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    int index = -1;
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
        if (children[i] == window)
            index = i;
    std::free(tree);
    return index;
}

}  // namespace vidlomar::testing
