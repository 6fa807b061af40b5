#pragma once
// The application object: routes an error that escapes an event handler to
// the exception hook instead of ending the program.

#include <QApplication>
#include <functional>
#include <string>

namespace vidlomar {

class TVidlomarApplication : public QApplication {
    Q_OBJECT
  public:
    TVidlomarApplication(int& argc, char** argv);
    void SetExceptionHandler(std::function<void(const std::string&)> handler) {
        handler_ = std::move(handler);
    }
    bool notify(QObject* receiver, QEvent* event) override;

    // Chooses the offscreen platform when no display is reachable; call
    // before the application object exists. Returns true when it did.
    static bool UseOffscreenWithoutDisplay();
    // Whether the platform shows nothing to a user (offscreen, minimal),
    // however it was chosen; call once the application object exists.
    static bool PlatformWithoutDisplay();

  private:
    std::function<void(const std::string&)> handler_;
};

}  // namespace vidlomar
