// Program entry: the application, then the main window, then the event loop.

#include <QIcon>
#include <cstdio>

#include "build_memory.h"
#include "dialogs/std_message.h"
#include "main_window/main_window.h"
#include "options/media_backend.h"
#include "paths/home_folder.h"
#include "paths/shipped_resources.h"
#include "preview/web_engine_setup.h"
#include "runtime/runtime_folder.h"
#include "vidlomar_application.h"

int main(int argc, char** argv) {
    // Movie builds give frame-sized buffers back when freed; the setting is process-wide.
    vidlomar::FixMmapThresholdForBuilds();
    vidlomar::TVidlomarApplication::UseOffscreenWithoutDisplay();
    // Qt would warn on every start of a session without a runtime folder.
    vidlomar::UsePrivateRuntimeFolderWhenUnset();
    vidlomar::PreferFfmpegMediaBackend();
    vidlomar::PrepareWebEngine();
    vidlomar::TVidlomarApplication app(argc, argv);
    app.setApplicationName("Vidlomar");
    app.setOrganizationName("Qomva");
    app.setApplicationVersion(VIDLOMAR_VERSION);
    app.setLayoutDirection(Qt::RightToLeft);

    QStringList arguments = app.arguments();
    arguments.removeFirst();
    std::vector<std::string> args;
    for (const QString& argument : arguments)
        args.push_back(argument.toStdString());
    vidlomar::TCommandLine commandLine(std::move(args));
    // Also when the caller chose the offscreen platform: a box there would wait for ever.
    vidlomar::TstdMessage::SetUnattended(vidlomar::TVidlomarApplication::PlatformWithoutDisplay() ||
                                         commandLine.Unattended());

    // The user's copies of the shipped files must be there before the window reads them.
    const vidlomar::TShippedInstall shipped =
        vidlomar::InstallShippedResources(vidlomar::ShippedFolder(), vidlomar::HomeFolder());
    for (const std::string& error : shipped.Errors)
        std::fprintf(stderr, "[app] %s\n", error.c_str());

    vidlomar::TMainWindow window(commandLine);
    app.SetExceptionHandler(
        [&window](const std::string& message) { window.HandleException(message); });
    if (!commandLine.StartsHidden())
        window.ShowAtStart();
    const int status = app.exec();
    return status != 0 ? status : commandLine.ExitStatus();
}
