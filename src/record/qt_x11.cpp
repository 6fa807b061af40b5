#include "qt_x11.h"

#include <QGuiApplication>
#include <cstdlib>

namespace vidlomar {

xcb_connection_t* QtX11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

void SyncQtX11() {
    xcb_connection_t* x11 = QtX11Connection();
    if (x11 == nullptr)
        return;
    // A round trip: the reply comes after everything sent before it.
    std::free(xcb_get_input_focus_reply(x11, xcb_get_input_focus(x11), nullptr));
}

}  // namespace vidlomar
