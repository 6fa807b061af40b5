/*
 * Does the work that waits until the program's event loop runs. Arm starts a timer that fires
 * once, and its handler stamps a first run, records the folder and version, and only then runs the
 * command line, so those entries are written before any command begins.
 */
#include "main_window/startup_controller.h"

#include <QCoreApplication>
#include <QVersionNumber>

#include "paths/home_folder.h"
#include "settings/user_registry.h"

namespace vidlomar {

TStartupController::TStartupController(TOptions& options, TUserRegistry& registry, Steps steps,
                                       QObject* parent)
    : QObject(parent), options_(options), registry_(registry), steps_(std::move(steps)) {
    timer_.setObjectName("startupTimer");
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &TStartupController::startupTimerTimeout);
}

void TStartupController::Arm(bool windowShown) {
    timer_.start(windowShown ? 1000 : 0);
}

void TStartupController::startupTimerTimeout() {
    timer_.stop();
    // Zero means no date was stored yet; later starts skip both the stamp and the save.
    if (options_.lastUpgrade == 0) {
        options_.lastUpgrade = steps_.today();
        steps_.savePreferences();
    }
    registry_.WriteString("InstallPath", HomeFolder());
    // Three numbers are written in any case: "2.5" becomes "2.5.0", since a missing part counts as
    // 0.
    const QVersionNumber version =
        QVersionNumber::fromString(QCoreApplication::applicationVersion());
    registry_.WriteString("Version", QString("%1.%2.%3")
                                         .arg(version.majorVersion())
                                         .arg(version.minorVersion())
                                         .arg(version.microVersion())
                                         .toStdString());
    steps_.runCommandLine();
}

}  // namespace vidlomar
