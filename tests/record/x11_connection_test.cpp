/*
 * Checks that a connection reports the screen size and extensions of the server it was given, and
 * that a display without a server throws TX11Error instead of leaving a half-open connection.
 */
#include "x11/x11_connection.h"

#include <gtest/gtest.h>

#include "support/xvfb_server.h"

namespace vidlomar {
namespace {

TEST(X11Connection, ReachesTheTestServerAndSeesWhichExtensionsItLacks) {
    testing::XvfbServer server(320, 200, {"-extension", "MIT-SHM"});
    ASSERT_TRUE(server.Running());
    TX11Connection connection(server.Display());
    EXPECT_EQ(connection.Screen()->width_in_pixels, 320);
    EXPECT_FALSE(connection.HasExtension("MIT-SHM"));
    EXPECT_TRUE(connection.HasExtension("XInputExtension"));
}

TEST(X11Connection, NoServerIsATypedError) {
    EXPECT_THROW(TX11Connection(":9876"), TX11Error);
}

}  // namespace
}  // namespace vidlomar
