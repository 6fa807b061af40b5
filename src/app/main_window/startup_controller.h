#pragma once
// The one-shot timer a second after start: stamps the first run, writes the
// program's folder and version for other tools, then carries out the command
// line. The update check that this moment once started is left out.

#include <QObject>
#include <QTimer>
#include <functional>

#include "preferences/options.h"
#include "records.h"

namespace vidlomar {

class TUserRegistry;

class TStartupController : public QObject {
    Q_OBJECT
  public:
    struct Steps {
        std::function<void()> savePreferences;
        std::function<void()> runCommandLine;
        std::function<TDateTime()> today;
    };
    TStartupController(TOptions& options, TUserRegistry& registry, Steps steps,
                       QObject* parent = nullptr);

    // Once: 1000 ms after the window shows, or at the first turn of the event
    // loop when no window is shown first (an unattended run has no reason to wait).
    void Arm(bool windowShown);
    void startupTimerTimeout();

  private:
    TOptions& options_;
    TUserRegistry& registry_;
    Steps steps_;
    QTimer timer_;
};

}  // namespace vidlomar
