// Test entry for suites that need a Qt application; without a display the
// offscreen platform is used.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "options/media_backend.h"

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    vidlomar::PreferFfmpegMediaBackend();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
