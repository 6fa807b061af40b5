#pragma once
// Key numbers of the X server as virtual-key codes: the keyboard map (kept
// up to date on MappingNotify) and which modifier is Num Lock, so keypad keys
// read as digits or as arrows the way the lock says.

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace vidlomar {

class TX11KeyReader {
  public:
    explicit TX11KeyReader(xcb_connection_t* connection);
    ~TX11KeyReader();
    TX11KeyReader(const TX11KeyReader&) = delete;
    TX11KeyReader& operator=(const TX11KeyReader&) = delete;

    // The virtual-key code of `keycode`; 0 for keys without one (media keys ...).
    // `numLockOn` is asked only for keypad keys (it costs a round trip).
    template <typename NumLockQuery>
    int VirtualKey(xcb_keycode_t keycode, NumLockQuery numLockOn) {
        return VirtualKeyWith(keycode, IsKeypad(keycode) && numLockOn(numLockMask_));
    }
    void Refresh(xcb_mapping_notify_event_t* event);

  private:
    bool IsKeypad(xcb_keycode_t keycode);
    int VirtualKeyWith(xcb_keycode_t keycode, bool numLock);
    void ReadNumLockMask();

    xcb_connection_t* connection_;
    xcb_key_symbols_t* symbols_;
    uint16_t numLockMask_ = 0;
};

}  // namespace vidlomar
