#include "x11/x11_key_reader.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <memory>

#include "x11/virtual_keys.h"
#include "x11/x11_connection.h"

namespace vidlomar {

TX11KeyReader::TX11KeyReader(xcb_connection_t* connection)
    : connection_(connection), symbols_(xcb_key_symbols_alloc(connection)) {
    ReadNumLockMask();
}

TX11KeyReader::~TX11KeyReader() {
    xcb_key_symbols_free(symbols_);
}

void TX11KeyReader::Refresh(xcb_mapping_notify_event_t* event) {
    xcb_refresh_keyboard_mapping(symbols_, event);
    if (event->request == XCB_MAPPING_MODIFIER || event->request == XCB_MAPPING_KEYBOARD)
        ReadNumLockMask();
}

bool TX11KeyReader::IsKeypad(xcb_keycode_t keycode) {
    const xcb_keysym_t symbol = xcb_key_symbols_get_keysym(symbols_, keycode, 0);
    return symbol >= XK_KP_Space && symbol <= XK_KP_9;
}

int TX11KeyReader::VirtualKeyWith(xcb_keycode_t keycode, bool numLock) {
    xcb_keysym_t symbol = xcb_key_symbols_get_keysym(symbols_, keycode, 0);
    if (numLock) {
        // The locked keypad's symbols are the key's second column (KP_7 beside KP_Home).
        const xcb_keysym_t locked = xcb_key_symbols_get_keysym(symbols_, keycode, 1);
        if (locked >= XK_KP_Space && locked <= XK_KP_9)
            symbol = locked;
    }
    const int code = VirtualKeyOfKeysym(symbol);
    return code != 0 ? code : VirtualKeyOfKeycode(keycode);
}

void TX11KeyReader::ReadNumLockMask() {
    numLockMask_ = 0;
    const auto reply = OwnReply(xcb_get_modifier_mapping_reply(
        connection_, xcb_get_modifier_mapping(connection_), nullptr));
    if (!reply)
        return;
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t keycode = keycodes[modifier * perModifier + i];
            if (keycode != 0 && xcb_key_symbols_get_keysym(symbols_, keycode, 0) == XK_Num_Lock)
                numLockMask_ |= static_cast<uint16_t>(1u << modifier);
        }
}

}  // namespace vidlomar
