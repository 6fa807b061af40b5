#pragma once
// What the desktop holds, read from the X server with plain xcb on the
// caller's connection: the top-level windows, where a window is, the pointer,
// and the window manager's move and size.

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/screen_source.h"

namespace vidlomar {

// Where `window` is on the screen now, as the server holds it (its own area,
// without a window manager's frame); none when it is gone.
std::optional<TScreenRect> WindowScreenRect(xcb_connection_t* connection, xcb_window_t window);

struct TTopWindow {
    xcb_window_t window = XCB_WINDOW_NONE;
    std::string title;
    TScreenRect rect;  // the window's own area (without the manager's frame), screen pixels
};

// The shown top-level windows that have a title: the window manager's client
// list (_NET_CLIENT_LIST) in its order, else the mapped children of the root.
// `shown`, a client window just mapped, comes last when the manager does not
// list it yet: a manager may put a window on the screen before it lists it.
std::vector<TTopWindow> TopLevelWindows(xcb_connection_t* connection, xcb_window_t root,
                                        xcb_window_t shown = XCB_WINDOW_NONE);

// How the window manager is asked to move or size a window with the mouse
// (_NET_WM_MOVERESIZE directions).
enum class TManagerDrag : uint32_t { SizeBottomRight = 4, Move = 8 };

// Asks the window manager to move or size `window` from the pointer at
// (`rootX`, `rootY`) while button 1 is held, releasing the caller's pointer
// grab first (the connection must be the window's own client). False when no
// manager that does this runs; nothing is sent then.
bool StartManagerDrag(xcb_connection_t* connection, xcb_window_t window, int rootX, int rootY,
                      TManagerDrag drag);

// A pointer button is held down now (a move or size by the window manager
// lasts as long as that).
bool PointerButtonHeld(xcb_connection_t* connection, xcb_window_t anyWindow);

}  // namespace vidlomar
