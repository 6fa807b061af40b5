#include "x11/x11_desktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/x11_test_client.h"
#include "support/xvfb_server.h"
#include "x11/x11_connection.h"

namespace vidlomar {
namespace {

std::vector<std::string> Titles(const std::vector<TTopWindow>& windows) {
    std::vector<std::string> titles;
    for (const TTopWindow& window : windows)
        titles.push_back(window.title);
    return titles;
}

// The manager lists "Listed" and not yet "New", which is already on the
// screen, as a manager that shows a window before it lists it leaves it for
// a moment: the window just shown counts once, and only while it is shown.
TEST(X11Desktop, AWindowJustShownCountsBeforeTheManagerListsIt) {
    testing::XvfbServer server(640, 480);
    ASSERT_TRUE(server.Running());
    testing::TestWindows windows(server.Display());
    const xcb_window_t listed = windows.Make("Listed");
    const xcb_window_t shown = windows.Make("New");
    const xcb_window_t hidden = windows.Make("Hidden");
    const xcb_window_t untitled = windows.Make("");
    for (const xcb_window_t window : {listed, shown, untitled})
        windows.Map(window);
    windows.SetClientList({listed});
    TX11Connection desktop(server.Display());

    struct TCase {
        const char* name;
        xcb_window_t shown;
        std::vector<std::string> titles;
    };
    const TCase cases[] = {
        {"none just shown", XCB_WINDOW_NONE, {"Listed"}},
        {"shown, not listed yet", shown, {"Listed", "New"}},
        {"shown and listed", listed, {"Listed"}},
        {"not mapped", hidden, {"Listed"}},
        {"without a title", untitled, {"Listed"}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Titles(TopLevelWindows(desktop.Get(), desktop.Root(), c.shown)), c.titles)
            << c.name;

    // Listed at last: still once.
    windows.SetClientList({listed, shown});
    EXPECT_EQ(Titles(TopLevelWindows(desktop.Get(), desktop.Root(), shown)),
              (std::vector<std::string>{"Listed", "New"}));
}

}  // namespace
}  // namespace vidlomar
