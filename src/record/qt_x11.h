#pragma once
// Qt's own connection to the X server, for requests on windows Qt made (their
// shapes, the pointer), so they reach the server in order with Qt's own.

#include <xcb/xcb.h>

namespace vidlomar {

// Null when the program does not run on the xcb platform (offscreen tests).
xcb_connection_t* QtX11Connection();

}  // namespace vidlomar
