#pragma once
// What the system watcher reports: the whole desktop's mouse, keyboard and
// window events, as the numbers the recording triggers use.

#include <cstdint>
#include <string>
#include <variant>

namespace vidlomar {

// The kinds of watching, as Start/Stop take them.
enum class TWatchKind : int { Mouse = 0, Keyboard = 1, Windows = 2 };

// Mouse event numbers (the low four bits of a mouse message). The X server
// has no double click, so the watcher never reports the three double kinds;
// a double click comes as two downs and ups.
enum TMouseMessage : int {
    MouseMove = 0,
    MouseLeftDown = 1,
    MouseLeftUp = 2,
    MouseLeftDouble = 3,
    MouseRightDown = 4,
    MouseRightUp = 5,
    MouseRightDouble = 6,
    MouseMiddleDown = 7,
    MouseMiddleUp = 8,
    MouseMiddleDouble = 9,
};

// Modifier keys held at the event, a set of these bits.
enum TWatchModifier : unsigned {
    ModifierShift = 1,
    ModifierControl = 2,
    ModifierAlt = 4,
};

struct TMouseWatchEvent {
    int message = MouseMove;  // a TMouseMessage
    int x = 0;                // root window pixels
    int y = 0;
    unsigned modifiers = 0;  // TWatchModifier bits
    bool operator==(const TMouseWatchEvent&) const = default;
};

struct TKeyWatchEvent {
    int key = 0;  // Windows virtual-key code (virtual_keys.h)
    // Key data of a keyboard hook: repeat count 1 in bits 0-15, the scan code
    // in bits 16-23, and bits 30-31 set on release, so a release is negative.
    int keyData = 0;
    bool operator==(const TKeyWatchEvent&) const = default;
};

// Window event types, and the message numbers of the shell events.
enum TWindowEventType : int {
    WindowCreated = 1,
    WindowDestroyed = 2,
    WindowShell = 3,  // `message` says which
    WindowActivated = 4,
};
enum TShellMessage : int {
    ShellWindowShown = 24,  // a normal window mapped
    ShellWindowMoved = 71,  // a window's position, size or stacking changed
    ShellMenuShown = 279,   // an override-redirect window (a menu, a tooltip) mapped
};

struct TWindowWatchEvent {
    int type = WindowShell;  // a TWindowEventType
    int message = 0;         // a TShellMessage for WindowShell, else 0
    uint32_t window = 0;     // the X window (the client's, when a frame holds one)
    std::string title;       // UTF-8, at most 300 characters; empty when it has none
    int ownerPid = 0;        // _NET_WM_PID of the window, 0 when unknown
    bool operator==(const TWindowWatchEvent&) const = default;
};

using TWatchEvent = std::variant<TMouseWatchEvent, TKeyWatchEvent, TWindowWatchEvent>;

}  // namespace vidlomar
