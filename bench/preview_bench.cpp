// The embedded preview's start: from the preview command to the first frame
// the web view shows, for the 800 × 600 sample project and for a recording
// of 100 frames of 1920 × 1080. Each project is previewed first with no
// cached screens (cold: every screen encoded) and then again with the
// preview cache warm (every screen unchanged since the last build comes
// from the cache). Each time is split into the builder's part (the command
// up to the page's load: the build, the page and the loopback server) and
// the web view's (Ruffle and the movie loading up to the first frame's
// mark). Under an Xvfb of its own:
//   build-dir/bin/preview_bench [warm runs, 5 when left out]
// Goal: the warm start under 2 s for both projects.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "command_line/command_line.h"
#include "engine/capture_engine.h"
#include "main_window/main_window.h"
#include "main_window/preview_controller.h"
#include "paths/shipped_resources.h"
#include "preview/preview_view.h"
#include "preview/web_engine_setup.h"
#include "sample_project_writer.h"
#include "support/temp_folder.h"
#include "support/xvfb_server.h"
#include "synthetic_recording.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;

constexpr double kWarmGoalSeconds = 2.0;
constexpr int kFirstFrameDeadlineMs = 180000;

struct TStart {
    double builderSeconds = 0;
    double viewSeconds = 0;
    double Total() const { return builderSeconds + viewSeconds; }
};

std::string ThisFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path().string();
}

// The sample project of make-sample in `home`; empty when it failed.
std::string MakeSample(const std::string& home) {
    const bench::TChildRun run = bench::RunChild({ThisFolder() + "/make-sample", "--home", home});
    if (run.exitCode != 0)
        return {};
    return home + "/Projects/Sample.vqp";
}

std::string MakeSynthetic(const std::string& home) {
    sample::TSampleProject project;
    project.name = "Synthetic";
    for (bench::TRecordedFrame& recorded : bench::MakeSyntheticRecording(100, 1920, 1080)) {
        sample::TSampleFrame frame;
        frame.picture = std::move(recorded.picture);
        frame.mouseX = recorded.mouseX;
        frame.mouseY = recorded.mouseY;
        project.frames.push_back(std::move(frame));
    }
    return sample::WriteSampleProject(home, project);
}

// One preview of the whole movie, back to the editor afterwards; false when
// no frame was shown in time.
bool PreviewOnce(TMainWindow& window, TStart& start) {
    TPreviewController& preview = window.Preview();
    qint64 firstFrameNs = 0;
    QElapsedTimer clock;
    clock.start();
    preview.PreviewMovieItem()->trigger();
    const qint64 builtNs = clock.nsecsElapsed();
    // The page loads only once the command returned: its first frame comes later.
    if (!preview.Previewing())
        return false;
    const auto connection =
        QObject::connect(preview.View(), &TPreviewView::FrameShown, &window, [&](int) {
            if (firstFrameNs == 0)
                firstFrameNs = clock.nsecsElapsed();
        });
    const bool shown = QTest::qWaitFor([&] { return firstFrameNs != 0; }, kFirstFrameDeadlineMs);
    QObject::disconnect(connection);
    preview.backToEditorClick();
    start.builderSeconds = static_cast<double>(builtNs) / 1e9;
    start.viewSeconds = static_cast<double>(firstFrameNs - builtNs) / 1e9;
    return shown;
}

void Report(const char* project, const char* kind, const TStart& start) {
    std::printf("%-22s %-5s %8.3f s  builder %7.3f s (%3.0f %%)  web view %7.3f s (%3.0f %%)\n",
                project, kind, start.Total(), start.builderSeconds,
                100 * start.builderSeconds / start.Total(), start.viewSeconds,
                100 * start.viewSeconds / start.Total());
}

// Cold, then `warmRuns` warm starts of which the median is reported; false
// when the project could not be made or previewed.
bool Measure(const char* label, const std::string& home, int warmRuns, bool synthetic,
             bool* warmWithinGoal) {
    ::setenv("VIDLOMAR_HOME", home.c_str(), 1);
    InstallShippedResources(VIDLOMAR_SHIPPED_BUILD_DIR "/", home + "/");
    const std::string project = synthetic ? MakeSynthetic(home) : MakeSample(home);
    if (project.empty()) {
        std::fprintf(stderr, "[bench] %s: the project was not made\n", label);
        return false;
    }
    TCommandLine line({});
    TMainWindow window(line);
    window.resize(1600, 1000);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) ||
        !window.OpenProject(QString::fromStdString(project))) {
        std::fprintf(stderr, "[bench] %s: the project did not open\n", label);
        return false;
    }
    window.Preview().SetMessageSink([](const QString& text) {
        std::fprintf(stderr, "[bench] preview: %s\n", text.toStdString().c_str());
    });
    window.Engine()->UserFlags().SetCompleteRebuild(true);
    TStart cold;
    if (!PreviewOnce(window, cold))
        return false;
    Report(label, "cold", cold);
    std::vector<TStart> warm(static_cast<size_t>(warmRuns));
    for (TStart& run : warm)
        if (!PreviewOnce(window, run))
            return false;
    std::sort(warm.begin(), warm.end(),
              [](const TStart& a, const TStart& b) { return a.Total() < b.Total(); });
    const TStart& median = warm[warm.size() / 2];
    Report(label, "warm", median);
    *warmWithinGoal = median.Total() < kWarmGoalSeconds;
    return true;
}

}  // namespace
}  // namespace vidlomar

int main(int argc, char** argv) {
    using namespace vidlomar;
    const int warmRuns = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    testing::XvfbServer server(1920, 1080);
    if (!server.Running()) {
        std::fprintf(stderr, "[bench] Xvfb did not start\n");
        return 1;
    }
    ::setenv("DISPLAY", server.Display().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    testing::TempFolder folder;
    ::setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
    PrepareWebEngine();
    QApplication app(argc, argv);
    app.setLayoutDirection(Qt::RightToLeft);
    std::printf("preview command to the first frame shown (warm: median of %d)\n", warmRuns);
    bool sampleGoal = false;
    bool syntheticGoal = false;
    if (!Measure("sample 800x600", folder.File("sample"), warmRuns, false, &sampleGoal) ||
        !Measure("100 frames 1920x1080", folder.File("synthetic"), warmRuns, true, &syntheticGoal))
        return 1;
    std::printf("goal: warm start under %.1f s: sample %s, 100 frames %s\n", kWarmGoalSeconds,
                sampleGoal ? "met" : "MISSED", syntheticGoal ? "met" : "MISSED");
    return sampleGoal && syntheticGoal ? 0 : 2;
}
