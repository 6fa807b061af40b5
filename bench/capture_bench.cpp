// The capture's file work on a 1920 × 1080 screen, per frame, beside a memcpy
// of the same frame: the ".vqz" picture file (bitmap image and zlib level 1),
// the 68 × 60 triangle thumbnail, and the keystroke record of a few typed
// characters. Figures are printed as multiples of the memcpy at the end and
// checked against the capture's goals.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framefiles/captured_frame.h"
#include "framefiles/frame_picture_file.h"
#include "framefiles/keystroke_records.h"
#include "framefiles/thumbnail_file.h"
#include "multiples_reporter.h"
#include "screen_generator.h"

namespace vidlomar {
namespace {

const TBitmap& Screen() {
    static const TBitmap screen = screen::MakeScreen({.width = 1920, .height = 1080});
    return screen;
}

// From memory to memory, as a new capture is: eight frames in turn, more than
// the last-level cache holds.
void BM_Memcpy(benchmark::State& state) {
    const TBitmap& b = Screen();
    constexpr int kCopies = 8;
    std::vector<std::vector<uint8_t>> sources(kCopies, b.Pixels), targets(kCopies, b.Pixels);
    int i = 0;
    for (auto _ : state) {
        std::memcpy(targets[i].data(), sources[i].data(), b.Pixels.size());
        benchmark::ClobberMemory();
        i = (i + 1) % kCopies;
    }
}

void BM_FramePictureFile(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeFramePicture(Screen()));
}

void BM_Thumbnail(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeThumbnail(Screen(), TResampleFilter::Triangle));
}

// As the capture makes them: the thumbnail on a second thread.
void BM_PictureAndThumbnail(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeCapturedFrame(Screen()));
}

// One after the other, on one thread.
void BM_PictureThenThumbnail(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(EncodeFramePicture(Screen()));
        benchmark::DoNotOptimize(MakeThumbnail(Screen(), TResampleFilter::Triangle));
    }
}

// Each grab differs from the stored picture by the few typed characters, back
// and forth, so every iteration writes one small record.
void BM_KeystrokeSmallChange(benchmark::State& state) {
    TBitmap last = Screen();
    TBitmap typed = Screen();
    screen::TypeText(typed, 3, 7);
    TBitmap grabs[2] = {typed, Screen()};
    TKeystrokeStream stream;
    int i = 0;
    for (auto _ : state) {
        stream.Clear();
        if (!AppendKeystrokeRecord(last, grabs[i], stream))
            state.SkipWithError("no change seen");
        i ^= 1;
    }
}

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramePictureFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Thumbnail)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureAndThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PictureThenThumbnail)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeSmallChange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vidlomar

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    vidlomar::TMultiplesReporter reporter;
    reporter.AddGoal("picture file + thumbnail", "BM_PictureAndThumbnail/real_time", 20);
    reporter.AddGoal("thumbnail", "BM_Thumbnail", 5);
    reporter.AddGoal("keystroke record, small change", "BM_KeystrokeSmallChange", 1);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
