// The recording's screen copy under an X server of the benchmark's own (Xvfb,
// 1920 × 1080), beside a memcpy of one 24-bit frame: the grab through shared
// memory and the plain GetImage grab of a server without MIT-SHM, each with
// the conversion into the 24-bit bitmap, and that conversion alone. Times are wall-clock (the
// server's work happens in its own process) and are printed as multiples of the memcpy.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "multiples_reporter.h"
#include "record/x11_painter.h"
#include "support/patterned_bitmap.h"
#include "support/xvfb_server.h"
#include "x11/bgrx_rows.h"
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

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BgrxToBgr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrabSharedMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrabPlainGetImage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vidlomar

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    using namespace vidlomar;
    if (!Start(gShared, {}) || !Start(gPlain, {"-extension", "MIT-SHM"}))
        std::fprintf(stderr, "Xvfb did not start: the grabs are skipped\n");
    TMultiplesReporter reporter;
    reporter.AddGoal("grab through shared memory", "BM_GrabSharedMemory/real_time", 4);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    gShared = {};
    gPlain = {};
    return 0;
}
