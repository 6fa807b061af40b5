// The whole movie build, per captured frame, beside the movie ffmpeg makes of
// the same frames with its SWF muxer:
//   - a synthetic recording of 100 frames of 1920 × 1080 (typing, a menu, a
//     window dragged every tenth frame), built with and without changed-region
//     images, every frame encoded anew (no cached screens);
//   - the 800 × 600 sample project of make-sample, without its objects and,
//     with the Qt layers built, with its captions, box, image and rollover
//     (the captions drawn by the program's renderer);
//   - ffmpeg -f swf (flv1) on the same 100 frames, piped in as raw BGR.
// Each build runs in a fresh process of this program ("--build-one"), so that
// its memory peak is its own: the peak is the growth of the resident set's
// high-water mark during BuildMovie over the resident set just before it,
// with the program's code already resident. The automatic backup a
// project's first build makes is timed apart (backup/frame).
// Times and bytes are per captured frame; the goals are checked at the end.
// A project of 100 000 frame rows is loaded apart (BM_LoadTable), in a fresh
// process too: the frames table's memory per row, held and at its peak.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "build_memory.h"
#include "child_process.h"
#include "ffmpeg_swf.h"
#include "multiples_reporter.h"
#include "one_build.h"
#include "one_load.h"
#include "sample_project_writer.h"
#include "screen_generator.h"
#include "support/temp_folder.h"
#include "synthetic_recording.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;
using bench::TBuildFigures;

constexpr int kSyntheticFrames = 100;
// A full-HD screen, recorded whole.
constexpr int kSyntheticWidth = 1920, kSyntheticHeight = 1080;
constexpr int kFfmpegFps = 20;
constexpr const char* kBuildOneFlag = "--build-one";
constexpr const char* kLoadOneFlag = "--load-one";
// Rows of the table BM_LoadTable loads, and the most bytes a row may take:
// a million rows in less than a gigabyte.
constexpr int kTableRows = 100000;
constexpr double kRowBudgetBytes = 1000;

// The projects and frames every benchmark of the run shares.
struct TFixture {
    testing::TempFolder folder;
    sample::TSampleProject synthetic;  // its pictures also go to ffmpeg
    std::string syntheticHome, syntheticProject;
    std::string sampleHome, sampleProject;
    std::string objectsHome, objectsProject;  // empty without make-sample
    std::string sampleSource;                 // how the sample project was made
    std::string rowsHome, rowsProject;
};

enum class TBuildProject { Synthetic, Sample, SampleWithObjects };

struct TBuildCase {
    const char* benchmark;
    const char* label;
    TBuildProject project;
    bool changedRegions;
};

constexpr TBuildCase kBuildCases[] = {
    {"BM_BuildChangedRegions", "changed regions", TBuildProject::Synthetic, true},
    {"BM_BuildFullFrames", "full frames", TBuildProject::Synthetic, false},
    {"BM_BuildSample", "sample project", TBuildProject::Sample, true},
    {"BM_BuildSampleObjects", "sample with objects", TBuildProject::SampleWithObjects, true},
};

std::string ThisProgram() {
    return fs::read_symlink("/proc/self/exe").string();
}

void WriteSynthetic(TFixture& f) {
    f.synthetic.name = "Synthetic";
    for (bench::TRecordedFrame& recorded :
         bench::MakeSyntheticRecording(kSyntheticFrames, kSyntheticWidth, kSyntheticHeight)) {
        sample::TSampleFrame frame;
        frame.picture = std::move(recorded.picture);
        frame.mouseX = recorded.mouseX;
        frame.mouseY = recorded.mouseY;
        f.synthetic.frames.push_back(std::move(frame));
    }
    f.syntheticProject = sample::WriteSampleProject(f.syntheticHome, f.synthetic);
}

std::optional<std::string> FirstProjectFile(const std::string& home) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::path(home) / "Projects", error)) {
        if (entry.path().extension() == ".vqp") {
            return entry.path().string();
        }
    }
    return std::nullopt;
}

// make-sample beside this program; without it, a few typed 800 × 600 frames
// through the writer.
void WriteSample(TFixture& f) {
    const fs::path makeSample = fs::path(ThisProgram()).parent_path() / "make-sample";
    if (fs::exists(makeSample)) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const bench::TChildRun run =
            bench::RunChild({makeSample.string(), "--home", f.sampleHome, "--without-objects"});
        const bench::TChildRun withObjects =
            bench::RunChild({makeSample.string(), "--home", f.objectsHome});
        if (withObjects.exitCode == 0)
            f.objectsProject = FirstProjectFile(f.objectsHome).value_or("");
        if (run.exitCode == 0) {
            if (auto project = FirstProjectFile(f.sampleHome)) {
                f.sampleProject = *project;
                f.sampleSource = "make-sample";
                return;
            }
        }
        std::fprintf(stderr, "[bench] make-sample failed (%d); the writer makes the sample\n",
                     run.exitCode);
    }
    sample::TSampleProject project;
    const TBitmap screen = screen::MakeScreen({.width = 800, .height = 600});
    for (int i = 0; i < 12; ++i) {
        sample::TSampleFrame frame;
        frame.picture = screen;
        const screen::TScreenArea typed = screen::TypeText(frame.picture, 1 + 2 * i, 3);
        frame.mouseX = std::min(typed.right + 20, 799);
        frame.mouseY = typed.bottom;
        project.frames.push_back(std::move(frame));
    }
    f.sampleProject = sample::WriteSampleProject(f.sampleHome, project);
    f.sampleSource = "the sample writer";
}

// With VIDLOMAR_BENCH_MOVIES set to a folder, every built movie is kept there
// as BENCHMARK-N.swf (N counts the builds of one case), so that a change can
// be checked to leave the movies' bytes as they were.
void KeepMovie(const std::string& output, const std::string& benchmark) {
    const char* folder = std::getenv("VIDLOMAR_BENCH_MOVIES");
    if (!folder || !*folder || !fs::exists(output)) {
        return;
    }
    static std::map<std::string, int> builds;
    const int n = ++builds[benchmark];
    std::error_code error;
    fs::create_directories(folder, error);
    fs::copy_file(output, fs::path(folder) / (benchmark + "-" + std::to_string(n) + ".swf"),
                  fs::copy_options::overwrite_existing, error);
}

std::optional<TBuildFigures> BuildInChild(const TFixture& f, const TBuildCase& c) {
    const std::string output = f.folder.File("built.swf");
    const bool objects = c.project == TBuildProject::SampleWithObjects;
    const std::string& home = c.project == TBuildProject::Synthetic ? f.syntheticHome
                              : objects                             ? f.objectsHome
                                                                    : f.sampleHome;
    const std::string& project = c.project == TBuildProject::Synthetic ? f.syntheticProject
                                 : objects                             ? f.objectsProject
                                                                       : f.sampleProject;
    if (project.empty())
        return std::nullopt;
    const bench::TChildRun run =
        bench::RunChild({ThisProgram(), kBuildOneFlag, home, project, output,
                         c.changedRegions ? "1" : "0", objects ? "captions" : "-"});
    KeepMovie(output, c.benchmark);
    fs::remove(output);
    if (run.exitCode != 0) {
        return std::nullopt;
    }
    return bench::ParseBuildFigures(run.output);
}

void SetCounters(benchmark::State& state, const TBuildFigures& f) {
    const double frames = static_cast<double>(std::max<int64_t>(f.frames, 1));
    state.counters["bytes/frame"] = static_cast<double>(f.movieBytes) / frames;
    state.counters["cpu/frame"] = f.cpuSeconds / frames;
    state.counters["backup/frame"] = f.backupSeconds / frames;
    state.counters["frame1"] = static_cast<double>(f.firstScreenBytes);
    state.counters["later_min"] = static_cast<double>(f.laterScreenMinBytes);
    state.counters["later_med"] = static_cast<double>(f.laterScreenMedianBytes);
    state.counters["later_max"] = static_cast<double>(f.laterScreenMaxBytes);
    state.counters["movie"] = static_cast<double>(f.movieBytes);
    state.counters["peak"] = static_cast<double>(f.peakGrowthBytes);
    // Twice the finished movie plus one frame.
    state.counters["budget"] = 2.0 * static_cast<double>(f.movieBytes + f.frameBytes);
}

void BM_Build(benchmark::State& state, const TFixture* fixture, const TBuildCase* c) {
    for (auto _ : state) {
        const std::optional<TBuildFigures> f = BuildInChild(*fixture, *c);
        if (!f) {
            state.SkipWithError("the build failed");
            break;
        }
        state.SetIterationTime(f->seconds / static_cast<double>(std::max<int64_t>(f->frames, 1)));
        SetCounters(state, *f);
    }
}

void BM_LoadTable(benchmark::State& state, const TFixture* fixture) {
    for (auto _ : state) {
        const bench::TChildRun run =
            bench::RunChild({ThisProgram(), kLoadOneFlag, fixture->rowsHome, fixture->rowsProject});
        const std::optional<bench::TLoadFigures> f =
            run.exitCode == 0 ? bench::ParseLoadFigures(run.output) : std::nullopt;
        if (!f || f->rows < 1) {
            state.SkipWithError("the load failed");
            break;
        }
        state.SetIterationTime(f->seconds);
        const double rows = static_cast<double>(f->rows);
        state.counters["rows"] = rows;
        state.counters["held/row"] = static_cast<double>(f->heldBytes) / rows;
        state.counters["peak/row"] = static_cast<double>(f->peakBytes) / rows;
        state.counters["budget/row"] = kRowBudgetBytes;
    }
}

void BM_FfmpegSwf(benchmark::State& state, const TFixture* fixture) {
    std::vector<const TBitmap*> frames;
    for (const sample::TSampleFrame& frame : fixture->synthetic.frames) {
        frames.push_back(&frame.picture);
    }
    const std::string output = fixture->folder.File("ffmpeg.swf");
    for (auto _ : state) {
        const auto movie = bench::EncodeWithFfmpeg(frames, kFfmpegFps, output);
        if (!movie) {
            state.SkipWithError("ffmpeg failed or is missing");
            break;
        }
        state.SetIterationTime(movie->seconds / static_cast<double>(frames.size()));
        state.counters["bytes/frame"] =
            static_cast<double>(movie->bytes) / static_cast<double>(frames.size());
        state.counters["movie"] = static_cast<double>(movie->bytes);
        // Both may work on several threads.
        state.counters["cpu/frame"] = movie->cpuSeconds / static_cast<double>(frames.size());
    }
    fs::remove(output);
}

// Each benchmark runs a few times, one build (or encoding) each; the
// medians count.
constexpr int kRepetitions = 3;

// The names the reporter sees.
std::string Run(const std::string& benchmark) {
    return benchmark + "/iterations:1/repeats:" + std::to_string(kRepetitions) + "/manual_time";
}

void Settings(benchmark::internal::Benchmark* b) {
    b->UseManualTime()
        ->Iterations(1)
        ->Repetitions(kRepetitions)
        ->DisplayAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

void Register(const TFixture& fixture) {
    for (const TBuildCase& c : kBuildCases) {
        Settings(benchmark::RegisterBenchmark(c.benchmark, BM_Build, &fixture, &c));
    }
    Settings(benchmark::RegisterBenchmark("BM_FfmpegSwf", BM_FfmpegSwf, &fixture));
    Settings(benchmark::RegisterBenchmark("BM_LoadTable", BM_LoadTable, &fixture));
}

void AddGoals(TMultiplesReporter& reporter) {
    using TFigure = TMultiplesReporter::TFigure;
    const std::string ffmpeg = Run("BM_FfmpegSwf");
    for (const TBuildCase& c : kBuildCases) {
        const std::string ours = Run(c.benchmark);
        const std::string label = std::string(c.label) + ": ";
        // The goals against ffmpeg are those of the usual build, with changed
        // regions; the build without them is shown for comparison.
        if (c.project == TBuildProject::Synthetic && c.changedRegions) {
            reporter.AddRatio(label + "time vs ffmpeg", {ffmpeg, {}}, {ours, {}}, 1, "faster");
            reporter.AddRatio(label + "size vs ffmpeg", {ffmpeg, "bytes/frame"},
                              {ours, "bytes/frame"}, 3, "smaller");
        }
        reporter.AddRatio(label + "peak vs budget", TFigure{ours, "budget"}, TFigure{ours, "peak"},
                          1, "under");
    }
    const std::string load = Run("BM_LoadTable");
    reporter.AddRatio("table rows: peak/row vs budget", TFigure{load, "budget/row"},
                      TFigure{load, "peak/row"}, 1, "under");
}

}  // namespace
}  // namespace vidlomar

int main(int argc, char** argv) {
    using namespace vidlomar;
    if (argc > 1 && std::string(argv[1]) == kBuildOneFlag) {
        if (argc != 7) {
            std::fprintf(stderr, "usage: %s %s HOME PROJECT OUTPUT CHANGED_REGIONS CAPTIONS\n",
                         argv[0], kBuildOneFlag);
            return 2;
        }
        // As the program sets it at its start; the build's memory peak depends on it.
        FixMmapThresholdForBuilds();
        return bench::RunOneBuild(argv[2], argv[3], argv[4], std::string(argv[5]) == "1",
                                  std::string(argv[6]) == "captions");
    }
    if (argc == 4 && std::string(argv[1]) == kLoadOneFlag) {
        FixMmapThresholdForBuilds();
        return bench::RunOneLoad(argv[2], argv[3]);
    }
    benchmark::Initialize(&argc, argv);
    TFixture f;
    f.syntheticHome = f.folder.File("synthetic");
    f.sampleHome = f.folder.File("sample");
    f.objectsHome = f.folder.File("objects");
    f.rowsHome = f.folder.File("rows");
    WriteSynthetic(f);
    WriteSample(f);
    f.rowsProject = bench::WriteRowsProject(f.rowsHome, kTableRows);
    std::printf(
        "Synthetic recording: %d frames of %d x %d; sample project by %s.\n"
        "Times and bytes per captured frame; peak = growth of VmHWM during the build,\n"
        "the program's code made resident first; backup/frame = the first build's automatic\n"
        "backup, made before the build and timed apart;\n"
        "budget = 2 x (movie + one 24-bit frame); frame1, later_min / _med / _max = the\n"
        "screen image bytes of frame 1 and of the later frames. The CPU column is this\n"
        "process's alone; cpu/frame is the build's or ffmpeg's, on all their threads.\n"
        "BM_LoadTable: a project of %d frame rows opened; its time is the whole load,\n"
        "held/row and peak/row the growth of VmRSS and of VmHWM over the load per row.\n\n",
        kSyntheticFrames, kSyntheticWidth, kSyntheticHeight, f.sampleSource.c_str(), kTableRows);
    Register(f);
    TMultiplesReporter reporter;
    AddGoals(reporter);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
