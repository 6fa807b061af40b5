#pragma once
// Qt's own connection to the X server, for requests on windows Qt made (their
// shapes, the pointer), so they reach the server in order with Qt's own.

#include <xcb/xcb.h>

namespace vidlomar {

// Null when the program does not run on the xcb platform (offscreen tests).
xcb_connection_t* QtX11Connection();

// Returns once the X server has done every request Qt sent so far: a window
// Qt closed or hid is then gone for every other connection too.
void SyncQtX11();

}  // namespace vidlomar
