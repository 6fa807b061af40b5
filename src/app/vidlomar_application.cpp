/*
 * Wraps Qt's event delivery so that a standard exception from a handler goes to the hook, or to
 * stderr while no hook is set. Two static helpers deal with running without a display, one before
 * the application object exists and one after.
 */
#include "vidlomar_application.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace vidlomar {

TVidlomarApplication::TVidlomarApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TVidlomarApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        if (handler_) {
            handler_(error.what());
        } else {
            std::fprintf(stderr, "[app] %s\n", error.what());
        }
    }
    // Reached only after a caught exception; the event then counts as not handled.
    return false;
}

bool TVidlomarApplication::UseOffscreenWithoutDisplay() {
    const auto unset = [](const char* name) {
        const char* value = std::getenv(name);
        return !value || !*value;
    };
    // All three must be unset or empty, so a platform the user named is kept.
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("QT_QPA_PLATFORM")) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return true;
    }
    return false;
}

bool TVidlomarApplication::PlatformWithoutDisplay() {
    const QString platform = platformName();
    return platform == "offscreen" || platform == "minimal";
}

}  // namespace vidlomar
