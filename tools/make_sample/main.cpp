// make-sample --home DIR [--name Sample] [--without-objects]: writes the
// sample project, a short recording of a made-up invoicing application with
// captions, a highlight box, an image and a rollover on its frames (none with
// --without-objects), into the home folder DIR.
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "invoice_story.h"
#include "narration.h"
#include "sample_project_writer.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: make-sample --home DIR [--name NAME] [--without-objects]\n");
    return 2;
}

// Without a display the fonts still come from the offscreen platform.
void UseOffscreenWithoutDisplay() {
    const auto unset = [](const char* name) {
        const char* value = std::getenv(name);
        return !value || !*value;
    };
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

}  // namespace

int main(int argc, char** argv) {
    std::string home;
    std::string name = "Sample";
    bool withObjects = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--without-objects")
            withObjects = false;
        else if ((arg == "--home" || arg == "--name") && i + 1 < argc)
            (arg == "--home" ? home : name) = argv[++i];
        else
            return Usage();
    }
    if (home.empty() || name.empty())
        return Usage();

    UseOffscreenWithoutDisplay();
    QGuiApplication app(argc, argv);
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "make-sample: cannot create a temporary folder\n");
        return 1;
    }
    try {
        using namespace vidlomar::sample;
        const TNarration narration = MakeNarration(scratch.path().toStdString(), kStoryNarration);
        const std::string file =
            WriteSampleProject(home, InvoiceStory(name, narration.wavPath, withObjects));
        std::printf("%s (narration: %s)\n", file.c_str(),
                    narration.spoken ? "espeak-ng" : "chime, espeak-ng is not installed");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-sample: %s\n", error.what());
        return 1;
    }
    return 0;
}
