#pragma once
// The shapes of a window on the X server (SHAPE extension): the bounding
// shape is what is drawn, the input shape is where pointer events land. A
// window whose middle is cut out of both lets clicks through to the windows
// underneath. Plain xcb; the caller owns the connection and flushes it.

#include <xcb/xcb.h>

#include <vector>

#include "engine/screen_source.h"

namespace vidlomar {

// The server offers SHAPE; without it windows stay rectangular.
bool HasShapeExtension(xcb_connection_t* connection);

// Sets the input shape of `window` to `rects` (window pixels); none leaves
// no pixel that takes the pointer.
void SetInputShape(xcb_connection_t* connection, xcb_window_t window,
                   const std::vector<TScreenRect>& rects);
// Sets the bounding shape the same way; none leaves nothing drawn.
void SetBoundingShape(xcb_connection_t* connection, xcb_window_t window,
                      const std::vector<TScreenRect>& rects);

// The rectangles of the input (or bounding) shape as the server holds them;
// an unshaped window gives its whole rectangle. Empty when the server lacks
// SHAPE or the window is gone.
std::vector<TScreenRect> InputShape(xcb_connection_t* connection, xcb_window_t window);
std::vector<TScreenRect> BoundingShape(xcb_connection_t* connection, xcb_window_t window);

}  // namespace vidlomar
