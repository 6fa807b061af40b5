#pragma once
// X key symbols as the Windows virtual-key codes the recording triggers test
// (Tab 9, Return 13, Pause 19, Print 44 ...).

#include <cstdint>

namespace vidlomar {

// The code of `keysym`, 0 when the table has none. Letters of either case
// give their capital's code, as the virtual keys do.
int VirtualKeyOfKeysym(uint32_t keysym);

// The code of the key at `keycode` by its place on a PC keyboard (the X
// keycode less 8 is the kernel's key number), for layouts whose symbols are
// not Latin: the letter, digit and punctuation keys keep their US codes.
// 0 for keys away from the main block.
int VirtualKeyOfKeycode(uint8_t keycode);

}  // namespace vidlomar
