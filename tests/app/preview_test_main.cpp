// Test entry for the embedded preview: an Xvfb of the suite's own, the web
// engine prepared as the program prepares it, then the application (right
// to left). Listing the tests needs no server.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "preview/web_engine_setup.h"
#include "support/xvfb_server.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<vidlomar::testing::XvfbServer> server;
    if (GTEST_FLAG_GET(list_tests)) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else {
        server = std::make_unique<vidlomar::testing::XvfbServer>(1280, 1024);
        if (!server->Running()) {
            std::fprintf(stderr, "The test X server (Xvfb) did not start\n");
            return 1;
        }
        ::setenv("DISPLAY", server->Display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    vidlomar::PrepareWebEngine();
    QApplication app(argc, argv);
    app.setLayoutDirection(Qt::RightToLeft);
    return RUN_ALL_TESTS();
}
