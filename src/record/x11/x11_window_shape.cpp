/*
 * Reads and replaces the input and bounding shapes of a window through the SHAPE extension. The
 * four public shape functions differ only in the shape kind they hand to two shared helpers. The
 * setters send a request and wait for no answer, while the getters make a round trip to the
 * server.
 */
#include "x11/x11_window_shape.h"

#include <xcb/shape.h>

#include "x11/x11_connection.h"

namespace vidlomar {
namespace {

void SetShape(xcb_connection_t* connection, xcb_window_t window, xcb_shape_kind_t kind,
              const std::vector<TScreenRect>& rects) {
    // The protocol takes positions as signed 16-bit and sizes as unsigned 16-bit values, so the
    // rectangles are converted first.
    std::vector<xcb_rectangle_t> boxes;
    boxes.reserve(rects.size());
    for (const TScreenRect& rect : rects)
        boxes.push_back({static_cast<int16_t>(rect.left), static_cast<int16_t>(rect.top),
                         static_cast<uint16_t>(rect.widthPx),
                         static_cast<uint16_t>(rect.heightPx)});
    // SO_SET replaces the old shape instead of adding to it. UNSORTED promises the server nothing
    // about the order of the boxes.
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, window, 0,
                         0, static_cast<uint32_t>(boxes.size()), boxes.data());
}

std::vector<TScreenRect> Shape(xcb_connection_t* connection, xcb_window_t window,
                               xcb_shape_kind_t kind) {
    std::vector<TScreenRect> rects;
    if (!HasShapeExtension(connection))
        return rects;
    // The reply is allocated with malloc by xcb, hence std::free as its deleter.
    std::unique_ptr<xcb_shape_get_rectangles_reply_t, decltype(&std::free)> reply(
        xcb_shape_get_rectangles_reply(connection,
                                       xcb_shape_get_rectangles(connection, window, kind), nullptr),
        &std::free);
    if (!reply)
        return rects;
    // The boxes lie inside the reply's own memory, so they are copied out before it is freed.
    const xcb_rectangle_t* boxes = xcb_shape_get_rectangles_rectangles(reply.get());
    const int count = xcb_shape_get_rectangles_rectangles_length(reply.get());
    for (int i = 0; i < count; ++i)
        rects.push_back({boxes[i].x, boxes[i].y, boxes[i].width, boxes[i].height});
    return rects;
}

}  // namespace

bool HasShapeExtension(xcb_connection_t* connection) {
    // This data is cached and owned by xcb and must not be freed here.
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection, &xcb_shape_id);
    return shape && shape->present;
}

void SetInputShape(xcb_connection_t* connection, xcb_window_t window,
                   const std::vector<TScreenRect>& rects) {
    SetShape(connection, window, XCB_SHAPE_SK_INPUT, rects);
}

void SetBoundingShape(xcb_connection_t* connection, xcb_window_t window,
                      const std::vector<TScreenRect>& rects) {
    SetShape(connection, window, XCB_SHAPE_SK_BOUNDING, rects);
}

std::vector<TScreenRect> InputShape(xcb_connection_t* connection, xcb_window_t window) {
    return Shape(connection, window, XCB_SHAPE_SK_INPUT);
}

std::vector<TScreenRect> BoundingShape(xcb_connection_t* connection, xcb_window_t window) {
    return Shape(connection, window, XCB_SHAPE_SK_BOUNDING);
}

}  // namespace vidlomar
