// Exports several movies the way a user does in the program: the main
// window's start page lists two projects (one named with spaces, "&" and
// Arabic letters), both are selected and "Export Multiple Movies" writes
// their movies, pages and index into OUTPUT_FOLDER/export, for the player
// tests to open in Chromium.
//
//   program_multi_export OUTPUT_FOLDER

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "app/demo_project.h"
#include "app/multi_export_driver.h"
#include "dialogs/std_message.h"
#include "paths/shipped_resources.h"

int main(int argc, char** argv) {
    using namespace vidlomar;
    namespace fs = std::filesystem;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string out = std::string(argv[1]) + "/";
    fs::remove_all(out);
    fs::create_directories(out + "home");
    ::setenv("VIDLOMAR_HOME", (out + "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (out + "config").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // A box says what went wrong on stderr instead of waiting.
    TstdMessage::SetUnattended(true);
    try {
        for (const char* name : {"standard.htm", "scoring.js"})
            fs::copy_file(ShippedFolder() + name, out + "home/" + name);
        const QStringList projects = {"Alpha", "فيلم & جديد"};
        for (const QString& name : projects)
            testing::WriteDemoProject(out + "home", name.toStdString(), 160, 120);
        TCommandLine line({});
        TMainWindow window(line);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            throw std::runtime_error("the main window does not show");
        const testing::TMultiExportRun run =
            testing::RunMultiExport(window, projects, QString::fromStdString(out + "export"));
        if (run.indexText.isEmpty() || !fs::is_regular_file(out + "export/movieindex.htm"))
            throw std::runtime_error("no index page was written");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
