/*
 * Runs one movie build in this process and reports what it cost. RunOneBuild prepares the home
 * folder, loads the project, times the backup and the build apart from each other, and prints the
 * figures as one line on standard output; its own error messages go to standard error.
 * FormatBuildFigures writes that line and ParseBuildFigures turns it back into figures, both
 * driven by the same two field tables. The setup comes before the clocks start, so loading and
 * warming up are not in the build's times.
 */
#include "one_build.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include "build_console.h"
#ifdef VIDLOMAR_BENCH_CAPTIONS
#include <QGuiApplication>

#include "caption/qt_caption_renderer.h"
#include "rtf/rich_text.h"
#endif
#include "engine/capture_engine.h"
#include "framefiles/frame_files.h"
#include "frames/frames.h"
#include "movie_builder.h"
#include "paths/home_folder.h"
#include "paths/shipped_resources.h"
#include "playback_controller.h"
#include "projectlist/project_backup.h"
#include "resident_memory.h"

namespace vidlomar::bench {

namespace {

// Messages and warnings go to standard error; the movie's figures after each
// build would only clutter the benchmark's table.
class TBenchBuildHost final : public TConsoleBuildHost {
  public:
    void ShowMovieInfo(const std::string& /*heading*/, const std::string& /*text*/) override {}
};

// The figures as "key value" pairs: one table for writing and reading.
struct TSecondsField {
    // Must be a single word without spaces, since the parser reads keys up to the next white
    // space.
    const char* key;
    double TBuildFigures::*member;
};
struct TCountField {
    const char* key;
    int64_t TBuildFigures::*member;
};
// A figure added to one of these tables is written, read and required by the parser without
// further code. The order here is the order of output only; reading accepts any order.
constexpr TSecondsField kSecondsFields[] = {
    {"seconds", &TBuildFigures::seconds},
    {"cpu", &TBuildFigures::cpuSeconds},
    {"backup", &TBuildFigures::backupSeconds},
};
constexpr TCountField kCountFields[] = {
    {"movie", &TBuildFigures::movieBytes},
    {"frames", &TBuildFigures::frames},
    {"frameBytes", &TBuildFigures::frameBytes},
    {"peak", &TBuildFigures::peakGrowthBytes},
    {"baseline", &TBuildFigures::baselineBytes},
    {"first", &TBuildFigures::firstScreenBytes},
    {"laterMin", &TBuildFigures::laterScreenMinBytes},
    {"laterMedian", &TBuildFigures::laterScreenMedianBytes},
    {"laterMax", &TBuildFigures::laterScreenMaxBytes},
};

// User plus system time of the whole process, over all its threads, so the difference across a
// build can exceed the elapsed time.
double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Splits the first frame's screen from the later ones. Rows without screen bytes are left out of
// the later figures, so these describe only frames that stored a screen; with none, the three
// fields keep their values.
void ScreenBytes(const std::vector<TBandwidthRow>& rows, TBuildFigures& f) {
    std::vector<int64_t> later;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i == 0) {
            f.firstScreenBytes = rows[i].Screen;
        } else if (rows[i].Screen > 0) {
            later.push_back(rows[i].Screen);
        }
    }
    if (!later.empty()) {
        std::sort(later.begin(), later.end());
        f.laterScreenMinBytes = later.front();
        // For an even number this is the upper of the two middle values: 10, 20, 30, 40 gives 30.
        f.laterScreenMedianBytes = later[later.size() / 2];
        f.laterScreenMaxBytes = later.back();
    }
}

}  // namespace

// Returns 0 after printing the figures and 1 on any failure, with nothing of the figures printed.
// Exceptions derived from std::exception end here as a message.
int RunOneBuild(const std::string& home, const std::string& projectFile,
                const std::string& outputPath, bool changedRegions, bool captions) {
    try {
        ::setenv("VIDLOMAR_HOME", home.c_str(), 1);
        // As the program does at start.
        InstallShippedResources(ShippedFolder(), HomeFolder());
        // Declared before the engine, which is given its address, so that it is destroyed after
        // the engine.
        TFrames frames;
        frames.Open();
        TCaptureEngine engine;
        engine.Operations().SetFramesTable(&frames);
        TFrameFiles files(engine);
        if (!engine.ProjectFile().LoadProject(projectFile, frames)) {
            std::fprintf(stderr, "[bench] cannot open %s\n", projectFile.c_str());
            return 1;
        }
        // The build fills `state` and `bandwidth`; the movie's size and the frame figures are
        // taken from them afterwards.
        TMovieBuildState state;
        std::vector<TBandwidthRow> bandwidth;
        TBenchBuildHost host;
        TFMovieProgress progress;  // shows nothing
        TBuildEnvironment environment{engine, frames,    files, {},      {},
                                      state,  bandwidth, host,  progress};
        // The controller the project names, as the program builds it.
        TPlaybackController controller;
        environment.controllerSteps = &controller;
        environment.menu.reuseCachedScreens = false;
        environment.menu.changedRegions = changedRegions;
#ifdef VIDLOMAR_BENCH_CAPTIONS
        // The renderer lays text out with Qt; the offscreen platform has the fonts.
        int argc = 1;
        char name[] = "build_bench";
        char* argv[] = {name, nullptr};
        // Optional, so that no Qt application exists in a run without captions. The renderer comes
        // second and is therefore destroyed before the application.
        std::optional<QGuiApplication> app;
        std::optional<TQtCaptionRenderer> renderer;
        if (captions) {
            app.emplace(argc, argv);
            renderer.emplace(engine.Folders().ImagesFolder());
            environment.captionRenderer = &*renderer;
            // The editor has drawn captions before any build: the fonts are
            // loaded off the clock.
            TCaption warm;
            warm.RichText = RichTextFromPlain("Warm مرحباً", TTextStyle{}, TParagraphAlign::Left);
            warm.WidthPx = 100;
            warm.HeightPx = 40;
            renderer->RenderCaption(warm);
            renderer->TakeStyleProblems();
        }
#else
        (void)captions;
#endif

        TBuildFigures f;
        // The backup has its own clock and is finished before the build's clocks start.
        const auto backupStart = std::chrono::steady_clock::now();
        WriteAutoBackup(engine);
        f.backupSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - backupStart).count();
        // The program's code is resident in a running editor; code run for
        // the first time is not memory the build takes.
        TouchMappedFiles();
        // The order matters: the peak is reset after the mapped files are touched, and the
        // baseline is read before the build, so the growth covers the build alone.
        ResetResidentPeak();
        f.baselineBytes = ResidentBytes();
        // The clocks start last, which keeps the memory readings out of the times.
        const double cpuStart = CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const bool built = BuildMovie(environment, outputPath, TFrameRange::WholeMovie(),
                                      BuildTarget::InternalPreview);
        f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        f.cpuSeconds = CpuSeconds() - cpuStart;
        // Growth over the baseline: a peak of 260 MB on a baseline of 200 MB gives 60 MB.
        f.peakGrowthBytes = ResidentPeakBytes() - f.baselineBytes;
        if (!built) {
            std::fprintf(stderr, "[bench] the build of %s did not finish\n", projectFile.c_str());
            return 1;
        }
        // Throws if there is no output file, which ends in the handler below as a failed build.
        f.movieBytes = static_cast<int64_t>(std::filesystem::file_size(outputPath));
        f.frames = static_cast<int64_t>(bandwidth.size());
        // One uncompressed frame at three bytes a pixel: 800 x 600 gives 1,440,000. The cast comes
        // first so that the product is formed in 64 bits.
        f.frameBytes = static_cast<int64_t>(state.movieWidth) * state.movieHeight * 3;
        ScreenBytes(bandwidth, f);
        std::fputs(FormatBuildFigures(f).c_str(), stdout);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[bench] the build of %s failed: %s\n", projectFile.c_str(), e.what());
        return 1;
    }
}

std::string FormatBuildFigures(const TBuildFigures& f) {
    std::ostringstream out;
    // 17 significant digits bring a double back unchanged when it is parsed.
    out.precision(17);
    for (const TSecondsField& field : kSecondsFields) {
        out << field.key << ' ' << f.*field.member << ' ';
    }
    for (const TCountField& field : kCountFields) {
        out << field.key << ' ' << f.*field.member << ' ';
    }
    out << '\n';
    return out.str();
}

// Looks through all words of the output for known keys, so other text around the figures is
// skipped. Gives nothing unless the count of values read matches the tables, 3 + 9 = 12.
std::optional<TBuildFigures> ParseBuildFigures(const std::string& output) {
    std::istringstream in(output);
    TBuildFigures f;
    size_t found = 0;
    std::string key;
    while (in >> key) {
        for (const TSecondsField& field : kSecondsFields) {
            // The value is read only after its key matched. One that is no number puts the stream
            // into a failed state, which ends the loop with the count too low.
            found += key == field.key && in >> f.*field.member ? 1 : 0;
        }
        for (const TCountField& field : kCountFields) {
            found += key == field.key && in >> f.*field.member ? 1 : 0;
        }
    }
    if (found != std::size(kSecondsFields) + std::size(kCountFields)) {
        return std::nullopt;
    }
    return f;
}

}  // namespace vidlomar::bench
