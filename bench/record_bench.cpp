// The recording under an X server of the benchmark's own (Xvfb, 1920 × 1080),
// beside a memcpy of one 24-bit frame. The screen copy: the grab through
// shared memory and the plain GetImage grab of a server without MIT-SHM, each
// with the conversion into the 24-bit bitmap, and that conversion alone. The
// recording as a whole, the frame capture over the real grabber on a desktop
// picture whose menus open and close between frames: how long a full frame
// holds the caller (what a click waits for), the CPU a full frame takes in
// all on two cores (the writer thread included, the X server's own process
// not), how many frames a second keep up there, none lost or out of order,
// the memory over 1000 frames, and a keystroke image of a typing change.
// Times are wall-clock unless said otherwise and are printed as multiples of
// the memcpy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_recording.h"
#include "image/pixel_rows.h"
#include "multiples_reporter.h"
#include "record/x11_painter.h"
#include "resident_memory.h"
#include "screen_generator.h"
#include "support/patterned_bitmap.h"
#include "support/xvfb_server.h"
#include "x11/x11_screen_grabber.h"

namespace vidlomar {
namespace {

constexpr int kWidthPx = 1920;
constexpr int kHeightPx = 1080;

struct TBenchServer {
    std::unique_ptr<testing::XvfbServer> server;
    std::unique_ptr<TX11ScreenGrabber> grabber;
};

TBenchServer gShared, gPlain;

// A server whose screen shows a picture that changes from byte to byte.
bool Start(TBenchServer& bench, std::vector<std::string> arguments) {
    bench.server = std::make_unique<testing::XvfbServer>(kWidthPx, kHeightPx, arguments);
    if (!bench.server->Running())
        return false;
    testing::TX11Painter painter(bench.server->Display());
    painter.Put(testing::PatternedBitmap(kWidthPx, kHeightPx, 24,
                                         [](size_t i) { return (i * 2654435761u) >> 13; }),
                0, 0);
    bench.grabber = std::make_unique<TX11ScreenGrabber>(bench.server->Display());
    return true;
}

// From memory to memory, eight frames in turn, more than the last-level cache holds.
void BM_Memcpy(benchmark::State& state) {
    constexpr int kCopies = 8;
    const size_t bytes = size_t{kWidthPx} * kHeightPx * 3;
    std::vector<std::vector<uint8_t>> sources(kCopies, std::vector<uint8_t>(bytes, 1));
    std::vector<std::vector<uint8_t>> targets(kCopies, std::vector<uint8_t>(bytes, 2));
    int i = 0;
    for (auto _ : state) {
        std::memcpy(targets[i].data(), sources[i].data(), bytes);
        benchmark::ClobberMemory();
        i = (i + 1) % kCopies;
    }
}

// The grab's own work alone: one frame of the server's 32-bit pixels into
// 24-bit rows, from memory to memory as the memcpy.
void BM_BgrxToBgr(benchmark::State& state) {
    constexpr int kCopies = 8;
    std::vector<std::vector<uint8_t>> sources(
        kCopies, std::vector<uint8_t>(size_t{kWidthPx} * kHeightPx * 4, 1));
    std::vector<TBitmap> targets(kCopies, TBitmap(kWidthPx, kHeightPx));
    int i = 0;
    for (auto _ : state) {
        BgrxToBgrRows(sources[i].data(), size_t{kWidthPx} * 4, targets[i].Pixels.data(),
                      targets[i].Stride(), kWidthPx, kHeightPx);
        benchmark::ClobberMemory();
        i = (i + 1) % kCopies;
    }
}

void Grab(benchmark::State& state, TBenchServer& bench) {
    if (!bench.grabber) {
        state.SkipWithError("no X server");
        return;
    }
    TBitmap frame;
    for (auto _ : state) {
        bench.grabber->Grab({0, 0, kWidthPx, kHeightPx}, frame);
        benchmark::DoNotOptimize(frame.Pixels.data());
    }
}

void BM_GrabSharedMemory(benchmark::State& state) {
    Grab(state, gShared);
}

void BM_GrabPlainGetImage(benchmark::State& state) {
    Grab(state, gPlain);
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The shared-memory server's screen as a desktop: the generator's screen,
// whose editor menus drop down and close again, and a line of it typed into.
class TDesktop {
  public:
    explicit TDesktop(const std::string& display)
        : painter_(display),
          screen_(screen::MakeScreen({.width = kWidthPx, .height = kHeightPx})),
          typed_(screen_) {
        painter_.Put(screen_, 0, 0);
        for (int item = 0; item < 6; ++item) {
            menus_.push_back(screen_);
            menuAreas_.push_back(Rect(screen::OpenMenu(menus_.back(), item, item + 1u)));
        }
        typedArea_ = Rect(screen::TypeText(typed_, 3, 7));
    }

    // Step `n` of a recording: odd steps drop a menu down, even ones close it.
    void Step(int n) {
        const size_t menu = static_cast<size_t>(n / 2) % menus_.size();
        painter_.PutArea(n % 2 ? menus_[menu] : screen_, menuAreas_[menu]);
    }
    // The typed characters there or gone.
    void Type(bool typed) { painter_.PutArea(typed ? typed_ : screen_, typedArea_); }
    // The top-left corner shows `n`, so that the frame's picture says which it is.
    void Stamp(uint32_t n) { painter_.Fill({0, 0, 8, 8}, n); }
    static uint32_t StampOf(const TBitmap& picture) {
        const uint8_t* pixel = picture.Row(0);
        return pixel[0] | (pixel[1] << 8) | (pixel[2] << 16);
    }

  private:
    static TScreenRect Rect(const screen::TScreenArea& a) {
        const int left = std::max(a.left, 0);
        const int top = std::max(a.top, 0);
        return {left, top, std::min(a.right + 1, kWidthPx) - left,
                std::min(a.bottom + 1, kHeightPx) - top};
    }

    testing::TX11Painter painter_;
    TBitmap screen_;
    TBitmap typed_;
    std::vector<TBitmap> menus_;
    std::vector<TScreenRect> menuAreas_;
    TScreenRect typedArea_;
};

// A recording of the whole screen of the shared-memory server, through a
// grabber of its own.
struct TX11Recording {
    TX11Recording() : desktop(gShared.server->Display()), grabber(gShared.server->Display()) {}
    TDesktop desktop;
    TX11ScreenGrabber grabber;
    bench::TBenchRecording recording{grabber, kWidthPx, kHeightPx};
};

// From the grab's start until CaptureFullFrame gives the caller back (what a
// click waits for beyond its delay), the writer having finished the frame
// before; a menu opens or closes between frames, not timed.
void BM_ClickWait(benchmark::State& state) {
    if (!gShared.grabber) {
        state.SkipWithError("no X server");
        return;
    }
    TX11Recording x11;
    int n = 0;
    for (auto _ : state) {
        x11.desktop.Step(++n);
        const auto start = Clock::now();
        x11.recording.capture->CaptureFullFrame(0);
        state.SetIterationTime(Seconds(Clock::now() - start));
        x11.recording.capture->FlushKeystrokes();
    }
}

// Full frames back to back on two cores, 1000 of them, a menu opened or
// closed and the frame's number stamped on the screen before each. Each
// iteration's time is the process's CPU time over it (the writer's
// included; the last one waits for the writer to finish) less the
// painting's. Counters: frames a second (wall-clock, the painting
// included), the painting's share, the growth of the resident set from
// frame 100 to the end, and whether every frame came out in order.
constexpr int kSustainedFrames = 1000;
void BM_FullFrameSustained(benchmark::State& state) {
    if (!gShared.grabber) {
        state.SkipWithError("no X server");
        return;
    }
    const bench::TTwoCores cores;
    TX11Recording x11;
    uint32_t frame = 0;
    int64_t residentAt100 = 0;
    double paintSeconds = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        const double cpu = bench::ProcessCpuSeconds();
        const double paintCpu = bench::ThreadCpuSeconds();
        const auto paintStart = Clock::now();
        x11.desktop.Step(static_cast<int>(frame + 1));
        x11.desktop.Stamp(frame + 1);
        paintSeconds += Seconds(Clock::now() - paintStart);
        const double painted = bench::ThreadCpuSeconds() - paintCpu;
        x11.recording.capture->CaptureFullFrame(0);
        if (++frame == kSustainedFrames)
            x11.recording.capture->FlushKeystrokes();
        state.SetIterationTime(bench::ProcessCpuSeconds() - cpu - painted);
        if (frame == 100)
            residentAt100 = bench::ResidentBytes();
    }
    const double seconds = Seconds(Clock::now() - start);
    state.counters["frames_per_s"] = frame / seconds;
    state.counters["painting_share"] = paintSeconds / seconds;
    state.counters["growth_MB"] =
        static_cast<double>(bench::ResidentBytes() - residentAt100) / (1024.0 * 1024.0);
    state.counters["in_order"] = x11.recording.FramesInOrder(frame, &TDesktop::StampOf) ? 1 : 0;
}

// A keystroke image of a few typed characters, there and gone in turn: the
// grab and the rows that changed. A full frame, not timed, now and then, so
// that the frame's records stay few.
void BM_KeystrokeCapture(benchmark::State& state) {
    if (!gShared.grabber) {
        state.SkipWithError("no X server");
        return;
    }
    TX11Recording x11;
    TFrameCapture& capture = *x11.recording.capture;
    capture.CaptureFullFrame(0);
    int i = 0;
    for (auto _ : state) {
        x11.desktop.Type(++i % 2 != 0);
        const auto start = Clock::now();
        capture.CaptureKeystroke();
        state.SetIterationTime(Seconds(Clock::now() - start));
        if (i % 200 == 0) {
            capture.CaptureFullFrame(0);
            capture.FlushKeystrokes();
        }
    }
    if (capture.KeystrokeCount() == 0 && i > 1)
        state.SkipWithError("no change seen");
}

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BgrxToBgr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrabSharedMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrabPlainGetImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClickWait)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);
BENCHMARK(BM_FullFrameSustained)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kSustainedFrames);
BENCHMARK(BM_KeystrokeCapture)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace vidlomar

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    using namespace vidlomar;
    if (!Start(gShared, {}) || !Start(gPlain, {"-extension", "MIT-SHM"}))
        std::fprintf(stderr, "Xvfb did not start: the grabs are skipped\n");
    TMultiplesReporter reporter;
    reporter.AddGoal("grab through shared memory", "BM_GrabSharedMemory/real_time", 4);
    reporter.AddGoal("a click waits", "BM_ClickWait/iterations:200/manual_time", 5);
    const std::string sustained =
        "BM_FullFrameSustained/iterations:" + std::to_string(kSustainedFrames) + "/manual_time";
    reporter.AddGoal("full frame, CPU in all", sustained, 25);
    reporter.AddGoal("keystroke image, typing", "BM_KeystrokeCapture/manual_time", 2);
    reporter.AddBound("full frames on two cores", {sustained, "frames_per_s"}, 20, "a second",
                      false);
    reporter.AddBound("frames in order, none lost", {sustained, "in_order"}, 1, "", false);
    reporter.AddBound("growth from frame 100 to 1000", {sustained, "growth_MB"}, 2, "MB", true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    gShared = {};
    gPlain = {};
    return 0;
}
