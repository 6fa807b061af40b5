/*
 * Checks TX11Watcher from end to end against a private X server. A test starts the watcher for one
 * or more kinds of event, then causes real activity, either input through xdotool or window
 * changes through a separate TestWindows client. The watcher turns that activity into TWatchEvent
 * values and hands them to the RecordedEvents sink, where the test waits with a predicate and then
 * compares what arrived. Watching has to begin before the activity that a test expects to see. The
 * key code tables are also checked directly, without a server.
 */
#include "x11/x11_watcher.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "record/x11_test_client.h"
#include "support/window_manager.h"
#include "support/xvfb_server.h"
#include "x11/virtual_keys.h"

namespace vidlomar {
namespace {

using testing::RecordedEvents;
using testing::Xdotool;

// Keeps the events of one alternative of the variant, in the order they arrived: get_if gives null
// for the other alternatives, which are skipped. From a mouse, a key and a mouse event,
// Only<TKeyWatchEvent> gives one element.
template <typename T>
std::vector<T> Only(const std::vector<TWatchEvent>& events) {
    std::vector<T> kept;
    for (const TWatchEvent& event : events)
        if (const T* wanted = std::get_if<T>(&event))
            kept.push_back(*wanted);
    return kept;
}

// Drops the moves, because their number isn't something a test can count on, while each click adds
// exactly one down and one up. The same function serves in the wait predicates and on the result,
// so both count alike.
std::vector<TMouseWatchEvent> Buttons(const std::vector<TWatchEvent>& events) {
    std::vector<TMouseWatchEvent> buttons;
    for (const TMouseWatchEvent& mouse : Only<TMouseWatchEvent>(events))
        if (mouse.message != MouseMove)
            buttons.push_back(mouse);
    return buttons;
}

// Type, message and title must all match within a single event, and the title must match exactly.
// The window id isn't compared, so tests that care about it look the event up again.
bool HasWindowEvent(const std::vector<TWatchEvent>& events, int type, int message,
                    const std::string& title) {
    const auto windows = Only<TWindowWatchEvent>(events);
    return std::any_of(windows.begin(), windows.end(), [&](const TWindowWatchEvent& window) {
        return window.type == type && window.message == message && window.title == title;
    });
}

class X11WatcherTest : public ::testing::Test {
  protected:
    // Each test gets a new fixture, so no events or server state carry over from another test. The
    // watchers are locals of the test bodies and are destroyed before these members, so the server
    // and the sink outlive them.
    testing::XvfbServer server_{640, 480};
    RecordedEvents events_;
};

TEST_F(X11WatcherTest, EachButtonGivesItsDownAndUpAtThePointer) {
    ASSERT_TRUE(server_.Running());
    TX11Watcher watcher(events_, server_.Display());
    watcher.Start(TWatchKind::Mouse);
    // X numbers the buttons left 1, middle 2, right 3, which is why the right button's row has 3
    // and the middle one's has 2.
    struct {
        int button;
        int down;
        int up;
    } const cases[] = {{1, MouseLeftDown, MouseLeftUp},
                       {3, MouseRightDown, MouseRightUp},
                       {2, MouseMiddleDown, MouseMiddleUp}};
    // A single xdotool command moves the pointer once and then clicks three times: "mousemove 100
    // 120 click 1 click 3 click 2". All six button events therefore share one position.
    std::string clicks = "mousemove 100 120";
    for (const auto& c : cases)
        clicks += " click " + std::to_string(c.button);
    ASSERT_TRUE(Xdotool(server_.Display(), clicks));
    // Three buttons with a down and an up each make six. WaitFor also returns when its time runs
    // out, so the size is asserted before anything is indexed.
    const auto buttons =
        Buttons(events_.WaitFor([](const auto& e) { return Buttons(e).size() >= 6; }));
    ASSERT_EQ(buttons.size(), 6u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Case i owns entries 2i and 2i + 1: the right button, i = 1, has its down at 2 and its up
        // at 3. The last field is the modifiers, 0 as no key is held.
        EXPECT_EQ(buttons[2 * i], (TMouseWatchEvent{cases[i].down, 100, 120, 0})) << i;
        EXPECT_EQ(buttons[2 * i + 1], (TMouseWatchEvent{cases[i].up, 100, 120, 0})) << i;
    }
    // This list holds the button events as well as the moves. Its front is the very first mouse
    // event, which has to be the move that came before the clicks.
    const auto moves = Only<TMouseWatchEvent>(events_.Events());
    EXPECT_EQ(moves.front(), (TMouseWatchEvent{MouseMove, 100, 120, 0}));
}

TEST_F(X11WatcherTest, AButtonHeldWithShiftCarriesTheModifier) {
    ASSERT_TRUE(server_.Running());
    TX11Watcher watcher(events_, server_.Display());
    watcher.Start(TWatchKind::Mouse);
    // Shift goes down before the click and up after it, so it is held at the press. The keyboard
    // isn't being watched, but the modifier must still reach the mouse event.
    ASSERT_TRUE(Xdotool(server_.Display(), "mousemove 5 6 keydown shift click 1 keyup shift"));
    const auto buttons =
        Buttons(events_.WaitFor([](const auto& e) { return Buttons(e).size() >= 2; }));
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0], (TMouseWatchEvent{MouseLeftDown, 5, 6, ModifierShift}));
}

TEST_F(X11WatcherTest, TypingGivesKeyDownsAndNegativeUpsWithTheLetterCodes) {
    ASSERT_TRUE(server_.Running());
    TX11Watcher watcher(events_, server_.Display());
    watcher.Start(TWatchKind::Keyboard);
    ASSERT_TRUE(Xdotool(server_.Display(), "type ab"));
    const auto keys = Only<TKeyWatchEvent>(
        events_.WaitFor([](const auto& e) { return Only<TKeyWatchEvent>(e).size() >= 4; }));
    ASSERT_EQ(keys.size(), 4u);
    // Lower case letters are typed, yet the codes are those of the capitals, 'A' = 65 and 'B' =
    // 66, each once for the down and once for the up.
    const int expected[] = {65, 65, 66, 66};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(keys[i].key, expected[i]) << i;
        // Ups sit at the odd indexes 1 and 3, and the sign of keyData is what tells them from
        // downs.
        EXPECT_EQ(keys[i].keyData < 0, i % 2 == 1) << i;
    }
    // The scan code: the kernel's number of the A key is 30.
    EXPECT_EQ((keys[0].keyData >> 16) & 0xFF, 30);
}

TEST_F(X11WatcherTest, TheTriggerKeysGiveTheirCodes) {
    ASSERT_TRUE(server_.Running());
    TX11Watcher watcher(events_, server_.Display());
    watcher.Start(TWatchKind::Keyboard);
    // The names are X keysym names as xdotool takes them; Prior and Next are Page Up and Page
    // Down. Both events of a key must carry the code beside its name.
    struct {
        const char* name;
        int code;
    } const cases[] = {{"Pause", 19}, {"Print", 44},   {"Tab", 9},        {"Return", 13},
                       {"Home", 36},  {"Shift_L", 16}, {"Control_L", 17}, {"Alt_L", 18},
                       {"Prior", 33}, {"Next", 34},    {"End", 35},       {"Escape", 27},
                       {"space", 32}, {"Delete", 46},  {"Insert", 45},    {"BackSpace", 8},
                       {"F1", 112},   {"F12", 123},    {"Left", 37},      {"Down", 40},
                       {"7", 55},     {"comma", 188},  {"KP_Add", 107}};
    std::string names;
    for (const auto& c : cases)
        names += std::string(" ") + c.name;
    ASSERT_TRUE(Xdotool(server_.Display(), "key" + names));
    // The 23 keys are pressed and released one after another, which makes 46 events, with key i at
    // 2i and 2i + 1.
    const size_t want = 2 * std::size(cases);
    const auto keys = Only<TKeyWatchEvent>(
        events_.WaitFor([&](const auto& e) { return Only<TKeyWatchEvent>(e).size() >= want; }));
    ASSERT_EQ(keys.size(), want);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(keys[2 * i].key, cases[i].code) << cases[i].name;
        EXPECT_GT(keys[2 * i].keyData, 0) << cases[i].name;
        EXPECT_EQ(keys[2 * i + 1].key, cases[i].code) << cases[i].name;
        EXPECT_LT(keys[2 * i + 1].keyData, 0) << cases[i].name;
    }
}

// Looks codes up both by symbol and by place on the keyboard. Both letter cases give the capital's
// code, function keys count up from F1 = 112 (F24 is 112 + 23 = 135), and keypad digits have codes
// of their own while keypad Home shares 36 with the ordinary Home. A result of 0 means there is no
// code.
TEST(VirtualKeys, SymbolsAndPlacesGiveTheCodes) {
    EXPECT_EQ(VirtualKeyOfKeysym(XK_a), 65);
    EXPECT_EQ(VirtualKeyOfKeysym(XK_Z), 90);
    EXPECT_EQ(VirtualKeyOfKeysym(XK_F24), 135);
    EXPECT_EQ(VirtualKeyOfKeysym(XK_KP_7), 103);
    EXPECT_EQ(VirtualKeyOfKeysym(XK_KP_Home), 36);
    EXPECT_EQ(VirtualKeyOfKeysym(XK_Sys_Req), 44);
    EXPECT_EQ(VirtualKeyOfKeysym(0x5c7), 0);  // an Arabic letter: not by its symbol
    // An X keycode here is the kernel's key number plus 8, so the A key, 30 for the kernel, is
    // keycode 38.
    EXPECT_EQ(VirtualKeyOfKeycode(30 + 8), 'A');
    EXPECT_EQ(VirtualKeyOfKeycode(53 + 8), 191);
    EXPECT_EQ(VirtualKeyOfKeycode(113 + 8), 0);  // a media key
}

TEST_F(X11WatcherTest, WindowsGiveTheirCreateMapMoveAndDestroyEvents) {
    ASSERT_TRUE(server_.Running());
    TX11Watcher watcher(events_, server_.Display());
    watcher.Start(TWatchKind::Windows);
    testing::TestWindows windows(server_.Display());
    // The pid is set before the window is mapped, so that it is already there when the shown event
    // is made. No window manager runs in this test, so mapping and moving act on the windows
    // directly.
    const xcb_window_t normal = windows.Make("Invoices");
    windows.SetPid(normal, 4242);
    windows.Map(normal);
    // An override-redirect window is expected as ShellMenuShown, not ShellWindowShown.
    const xcb_window_t menu = windows.Make("Menu", true);
    windows.Map(menu);
    windows.Move(normal, 80, 90);
    // The watcher reads a title after the event: the menu stays until then.
    events_.WaitFor(
        [](const auto& e) { return HasWindowEvent(e, WindowShell, ShellWindowMoved, "Invoices"); });
    windows.Destroy(menu);
    // WaitFor returns the whole list since the test began, not just what is new, so this one
    // result covers the creation of the first window through to the destruction of the menu.
    auto all = Only<TWindowWatchEvent>(events_.WaitFor([&](const auto& e) {
        const auto w = Only<TWindowWatchEvent>(e);
        return std::any_of(w.begin(), w.end(),
                           [&](const auto& x) { return x.type == WindowDestroyed; });
    }));
    // A created window is looked at after it was made: its title may be there already.
    for (TWindowWatchEvent& event : all)
        if (event.type == WindowCreated)
            event.title.clear(), event.ownerPid = 0;
    // The order is part of the check. The menu has pid 0 because none was set on it, and the
    // destroyed event has an empty title of its own, since the loop above clears just the created
    // ones.
    const TWindowWatchEvent expected[] = {
        {WindowCreated, 0, normal, "", 0},
        {WindowShell, ShellWindowShown, normal, "Invoices", 4242},
        {WindowCreated, 0, menu, "", 0},
        {WindowShell, ShellMenuShown, menu, "Menu", 0},
        {WindowShell, ShellWindowMoved, normal, "Invoices", 4242},
        {WindowDestroyed, 0, menu, "", 0},
    };
    ASSERT_EQ(all.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(all[i], expected[i]) << i;
}

TEST_F(X11WatcherTest, ActivatingAWindowGivesItsTitle) {
    ASSERT_TRUE(server_.Running());
    // The manager has to run before the windows are made: MakeManaged waits for the WM_STATE it
    // sets and gives nothing after ten seconds without it.
    testing::WindowManager manager(server_.Display());
    ASSERT_TRUE(manager.Running());
    testing::TestWindows windows(server_.Display());
    const auto first = windows.MakeManaged("First");
    ASSERT_TRUE(first && windows.MakeManaged("Second"));
    TX11Watcher watcher(events_, server_.Display());
    watcher.Start(TWatchKind::Windows);
    ASSERT_TRUE(Xdotool(server_.Display(), "windowactivate --sync " + std::to_string(*first)));
    const auto all = events_.WaitFor(
        [](const auto& e) { return HasWindowEvent(e, WindowActivated, 0, "First"); });
    EXPECT_TRUE(HasWindowEvent(all, WindowActivated, 0, "First"));
    const auto activated = Only<TWindowWatchEvent>(all);
    // HasWindowEvent says nothing about the id, so the event is found again to check that it names
    // the client's own window.
    const auto it = std::find_if(activated.begin(), activated.end(), [](const auto& w) {
        return w.type == WindowActivated && w.title == "First";
    });
    ASSERT_NE(it, activated.end());
    EXPECT_EQ(it->window, *first);
}

TEST_F(X11WatcherTest, FramedWindowsAreReportedByTheirClientAndTitle) {
    ASSERT_TRUE(server_.Running());
    testing::WindowManager manager(server_.Display());
    ASSERT_TRUE(manager.Running());
    TX11Watcher watcher(events_, server_.Display());
    watcher.Start(TWatchKind::Windows);
    testing::TestWindows windows(server_.Display());
    const xcb_window_t window = windows.Make("Framed");
    windows.Map(window);
    const auto all = events_.WaitFor(
        [](const auto& e) { return HasWindowEvent(e, WindowShell, ShellWindowShown, "Framed"); });
    const auto shells = Only<TWindowWatchEvent>(all);
    const auto it = std::find_if(shells.begin(), shells.end(), [](const auto& w) {
        return w.message == ShellWindowShown && w.title == "Framed";
    });
    ASSERT_NE(it, shells.end());
    // A window manager may put a client inside a frame window with a different id. The event must
    // carry the id that Make returned.
    EXPECT_EQ(it->window, window);
}

TEST_F(X11WatcherTest, EventsOfAllKindsComeInTheOrderTheyHappened) {
    ASSERT_TRUE(server_.Running());
    TX11Watcher watcher(events_, server_.Display());
    for (const TWatchKind kind : {TWatchKind::Mouse, TWatchKind::Keyboard, TWatchKind::Windows})
        watcher.Start(kind);
    ASSERT_TRUE(
        Xdotool(server_.Display(), "mousemove 30 40 click 1 key Tab mousemove 60 70 click 3"));
    // The fourth button event is the up of the last click, the end of the input. With delivery in
    // order, everything before it has arrived by then.
    const auto all = events_.WaitFor([](const auto& e) { return Buttons(e).size() >= 4; });
    // Each event becomes a short string so that the kinds can be compared in one list: "m1@30" is
    // mouse message 1 at x = 30, and "k9d" is key 9 going down. Window events are left out.
    std::vector<std::string> seen;
    for (const TWatchEvent& event : all) {
        if (const auto* mouse = std::get_if<TMouseWatchEvent>(&event))
            seen.push_back("m" + std::to_string(mouse->message) + "@" + std::to_string(mouse->x));
        else if (const auto* key = std::get_if<TKeyWatchEvent>(&event))
            seen.push_back("k" + std::to_string(key->key) + (key->keyData < 0 ? "u" : "d"));
    }
    const std::vector<std::string> expected = {"m0@30", "m1@30", "m2@30", "k9d",
                                               "k9u",   "m0@60", "m4@60", "m5@60"};
    EXPECT_EQ(seen, expected);
}

TEST_F(X11WatcherTest, AStoppedKindIsNotDeliveredAndTheLastStopEndsTheThread) {
    ASSERT_TRUE(server_.Running());
    TX11Watcher watcher(events_, server_.Display());
    watcher.Start(TWatchKind::Mouse);
    watcher.Start(TWatchKind::Keyboard);
    watcher.Stop(TWatchKind::Mouse);
    EXPECT_TRUE(watcher.Running());
    EXPECT_FALSE(watcher.Watching(TWatchKind::Mouse));
    // The mouse input comes first on purpose. If the stopped kind were still delivered, a mouse
    // event would be at the front, and std::get would throw instead of giving the X key.
    ASSERT_TRUE(Xdotool(server_.Display(), "mousemove 9 9 click 1 key x"));
    const auto all = events_.WaitFor([](const auto& e) { return !e.empty(); });
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(std::get<TKeyWatchEvent>(all.front()).key, 'X');
    watcher.Stop(TWatchKind::Keyboard);
    EXPECT_FALSE(watcher.Running());
    // Started again, it watches again.
    watcher.Start(TWatchKind::Mouse);
    // The sink still holds the earlier key events, which Buttons filters out. Exactly two button
    // events also shows that the click made while the mouse was stopped didn't turn up late.
    ASSERT_TRUE(Xdotool(server_.Display(), "click 1"));
    const auto buttons =
        Buttons(events_.WaitFor([](const auto& e) { return Buttons(e).size() >= 2; }));
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].message, MouseLeftDown);
}

TEST(X11Watcher, AServerWithoutXInputTwoIsATypedError) {
    // The server cannot leave out XInput itself; without generic events it
    // has no XInput 2 events to send.
    testing::XvfbServer server(320, 200, {"-extension", "Generic Event Extension"});
    ASSERT_TRUE(server.Running());
    RecordedEvents events;
    // The constructor itself must throw, before any Start. A display with no server behind it
    // gives the same error type.
    EXPECT_THROW(TX11Watcher(events, server.Display()), TX11Error);
    EXPECT_THROW(TX11Watcher(events, ":9876"), TX11Error);
}

}  // namespace
}  // namespace vidlomar
