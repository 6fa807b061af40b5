#include "x11/x11_desktop.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "x11/x11_connection.h"
#include "x11/x11_window_info.h"

namespace vidlomar {
namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    auto reply = OwnReply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The 32-bit values of a property of type `type`; empty when unset.
std::vector<uint32_t> Words(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                            xcb_atom_t type) {
    std::vector<uint32_t> words;
    if (property == XCB_ATOM_NONE)
        return words;
    auto reply = OwnReply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 16384), nullptr));
    if (!reply || reply->type != type || reply->format != 32)
        return words;
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    words.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
    return words;
}

bool Viewable(xcb_connection_t* connection, xcb_window_t window) {
    auto reply = OwnReply(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

}  // namespace

std::optional<TScreenRect> WindowScreenRect(xcb_connection_t* connection, xcb_window_t window) {
    auto geometry =
        OwnReply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry)
        return std::nullopt;
    auto origin = OwnReply(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, geometry->root, 0, 0), nullptr));
    if (!origin)
        return std::nullopt;
    return TScreenRect{origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

std::vector<TTopWindow> TopLevelWindows(xcb_connection_t* connection, xcb_window_t root,
                                        xcb_window_t shown) {
    TX11WindowInfo info(connection, root);
    std::vector<xcb_window_t> clients =
        Words(connection, root, Atom(connection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    const bool managed = !clients.empty();
    if (!managed) {
        auto tree =
            OwnReply(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            clients.assign(children, children + xcb_query_tree_children_length(tree.get()));
        }
    } else if (shown != XCB_WINDOW_NONE &&
               std::find(clients.begin(), clients.end(), shown) == clients.end()) {
        clients.push_back(shown);
    }
    std::vector<TTopWindow> windows;
    for (const xcb_window_t window : clients) {
        TTopWindow top;
        top.window = window;
        top.title = (managed ? info.DescribeClient(window) : info.Describe(window)).title;
        if (top.title.empty() || !Viewable(connection, window))
            continue;
        const std::optional<TScreenRect> rect = WindowScreenRect(connection, window);
        if (!rect)
            continue;
        top.rect = *rect;
        windows.push_back(std::move(top));
    }
    return windows;
}

bool StartManagerDrag(xcb_connection_t* connection, xcb_window_t window, int rootX, int rootY,
                      TManagerDrag drag) {
    auto geometry =
        OwnReply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry)
        return false;
    const xcb_window_t root = geometry->root;
    const xcb_atom_t moveResize = Atom(connection, "_NET_WM_MOVERESIZE");
    const std::vector<uint32_t> manager =
        Words(connection, root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    const std::vector<uint32_t> supported =
        Words(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (moveResize == XCB_ATOM_NONE || manager.empty() ||
        std::find(supported.begin(), supported.end(), moveResize) == supported.end())
        return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = moveResize;
    message.data.data32[0] = static_cast<uint32_t>(rootX);
    message.data.data32[1] = static_cast<uint32_t>(rootY);
    message.data.data32[2] = static_cast<uint32_t>(drag);
    message.data.data32[3] = XCB_BUTTON_INDEX_1;
    message.data.data32[4] = 1;  // a normal application asks
    // The manager grabs the pointer itself; the button's implicit grab is ours.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    return true;
}

bool PointerButtonHeld(xcb_connection_t* connection, xcb_window_t anyWindow) {
    auto reply = OwnReply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, anyWindow), nullptr));
    constexpr uint16_t kButtons =
        XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3;
    return reply && (reply->mask & kButtons) != 0;
}

}  // namespace vidlomar
