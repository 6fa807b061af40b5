#include "x11/x11_connection.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace vidlomar {

TX11Connection::TX11Connection(const std::string& display) {
    int screenNumber = 0;
    connection_ = xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber);
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        throw TX11Error("No X server answers on display \"" +
                        (display.empty()
                             ? std::string(std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "")
                             : display) +
                        "\"");
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && it.rem > 0; ++i)
        xcb_screen_next(&it);
    if (it.rem == 0) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        throw TX11Error("The X server has no screen " + std::to_string(screenNumber));
    }
    screen_ = it.data;
}

TX11Connection::~TX11Connection() {
    if (connection_)
        xcb_disconnect(connection_);
}

bool TX11Connection::HasExtension(const char* name) const {
    const xcb_query_extension_cookie_t cookie =
        xcb_query_extension(connection_, static_cast<uint16_t>(std::strlen(name)), name);
    const auto reply = OwnReply(xcb_query_extension_reply(connection_, cookie, nullptr));
    return reply && reply->present;
}

}  // namespace vidlomar
