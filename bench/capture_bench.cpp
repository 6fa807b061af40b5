// The capture's work on a 1920 × 1080 screen, per frame, beside a memcpy of
// the same frame. Its parts: the ".vqz" picture file (bitmap image and zlib
// level 1), whole and in bands of a recording's successive frames (a menu
// opened and closed; a scrolled screen, every row changed), the 68 × 60
// triangle thumbnail, the keystroke record of a few
// typed characters. The recording's capture operations against a screen
// source that copies a prepared picture: how long a full frame holds its
// caller, the CPU a full frame takes in all (writer thread included) when
// frames come back to back on two cores, how many frames a second that
// keeps up, the memory it grows by over 1000 frames, and a keystroke image
// of a typing change. Figures are printed as multiples of the memcpy at the
// end and checked against the capture's goals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench_recording.h"
#include "framefiles/captured_frame.h"
#include "framefiles/frame_picture_file.h"
#include "framefiles/keystroke_records.h"
#include "framefiles/thumbnail_file.h"
#include "multiples_reporter.h"
#include "resident_memory.h"
#include "screen_generator.h"

namespace vidlomar {
namespace {

const TBitmap& Screen() {
    static const TBitmap screen = screen::MakeScreen({.width = 1920, .height = 1080});
    return screen;
}

// A recording's screens, one after the other. Menus: a menu of the editor
// drops down and closes again, each frame differing from the one before in
// the menu's rows only, as a recording mostly goes. Scroll: the whole screen
// moves by a few rows and back, each frame differing from the one before in
// every row, the worst case.
enum class TScreens { Menus, Scroll };

const std::vector<TBitmap>& Screens(TScreens kind) {
    static const std::vector<TBitmap> menus = [] {
        std::vector<TBitmap> screens;
        for (int item = 0; item < 6; ++item) {
            screens.push_back(Screen());
            screens.push_back(Screen());
            screen::OpenMenu(screens.back(), item, static_cast<uint32_t>(item + 1));
        }
        return screens;
    }();
    static const std::vector<TBitmap> scroll = [] {
        TBitmap moved = Screen();
        const size_t by = 3 * moved.Stride();
        std::rotate(moved.Pixels.begin(), moved.Pixels.begin() + static_cast<std::ptrdiff_t>(by),
                    moved.Pixels.end());
        return std::vector<TBitmap>{Screen(), moved};
    }();
    return kind == TScreens::Menus ? menus : scroll;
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

// A recording's pictures encoded one after the other, each from the rows that
// changed since the one before. Counters: the share of bands compressed, and
// the size against the picture compressed whole.
void BM_FramePictureBands(benchmark::State& state, TScreens kind) {
    const std::vector<TBitmap>& screens = Screens(kind);
    TFramePictureEncoder encoder;
    size_t i = 0;
    double deflated = 0;
    double bands = 0;
    double size = 0;
    double whole = 0;
    for (auto _ : state) {
        const TBitmap& picture = screens[i++ % screens.size()];
        const std::vector<uint8_t> stream = encoder.Encode(picture);
        deflated += encoder.BandsDeflated();
        bands += encoder.Bands();
        state.PauseTiming();
        if (i <= screens.size()) {
            size += static_cast<double>(stream.size());
            whole += static_cast<double>(EncodeFramePicture(picture).size());
        }
        state.ResumeTiming();
    }
    state.counters["bands_deflated"] = deflated / bands;
    state.counters["size_vs_whole"] = size / whole;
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

// A screen that is the prepared picture, copied whole into each grab; the
// first bytes of a full frame's grab carry the number of the grab, so that
// the files show which frame they hold.
class TCopiedScreen final : public TScreenSource {
  public:
    explicit TCopiedScreen(const TBitmap& picture) : picture_(&picture) {}
    void Show(const TBitmap& picture) { picture_ = &picture; }
    // Each grab shows the next of `pictures`, in turn.
    void Cycle(const std::vector<TBitmap>& pictures) { cycle_ = &pictures; }
    void Grab(const TScreenRect&, TBitmap& into) override {
        if (cycle_)
            picture_ = &(*cycle_)[next_++ % cycle_->size()];
        if (into.Width != picture_->Width || into.Height != picture_->Height ||
            into.BitsPerPixel != 24)
            into = TBitmap(picture_->Width, picture_->Height);
        std::memcpy(into.Pixels.data(), picture_->Pixels.data(), into.Pixels.size());
        if (stamp) {
            ++grabs;
            std::memcpy(into.Pixels.data(), &grabs, sizeof grabs);
        }
    }
    std::optional<TScreenRect> ScreenBounds() override {
        return TScreenRect{0, 0, picture_->Width, picture_->Height};
    }
    bool stamp = false;
    uint32_t grabs = 0;

  private:
    const TBitmap* picture_;
    const std::vector<TBitmap>* cycle_ = nullptr;
    size_t next_ = 0;
};

// A recording of the whole screen from a copied screen.
struct TCopiedScreenHolder {
    explicit TCopiedScreenHolder(const TBitmap& picture) : screen(picture) {}
    TCopiedScreen screen;
};
class TRecording : public TCopiedScreenHolder, public bench::TBenchRecording {
  public:
    explicit TRecording(const TBitmap& picture)
        : TCopiedScreenHolder(picture), TBenchRecording(screen, picture.Width, picture.Height) {}

    // Whether every frame's row and picture is there, in capture order.
    bool FramesInOrder(uint32_t frames) {
        return TBenchRecording::FramesInOrder(frames, [](const TBitmap& picture) {
            uint32_t stamp = 0;
            std::memcpy(&stamp, picture.Pixels.data(), sizeof stamp);
            return stamp;
        });
    }
};

using bench::ProcessCpuSeconds;

// How long CaptureFullFrame keeps its caller, the writer having finished the
// frame before.
void BM_FullFrameHold(benchmark::State& state) {
    TRecording recording(Screen());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        recording.capture->CaptureFullFrame(0);
        const auto held = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(held).count());
        recording.capture->FlushKeystrokes();
    }
}

// Full frames back to back on two cores, 1000 of them, of the screens of
// `kind`: each iteration's time is the process's CPU time over it (the
// writer's included; the last one waits for the writer to finish). Counters:
// frames a second, the growth of the resident set from frame 100 to the end,
// and whether every frame came out in order.
constexpr int kSustainedFrames = 1000;
void BM_FullFrameSustained(benchmark::State& state, TScreens kind) {
    const bench::TTwoCores cores;
    TRecording recording(Screen());
    recording.screen.Cycle(Screens(kind));
    recording.screen.stamp = true;
    int frame = 0;
    int64_t residentAt100 = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const double cpu = ProcessCpuSeconds();
        recording.capture->CaptureFullFrame(0);
        if (++frame == kSustainedFrames)
            recording.capture->FlushKeystrokes();
        state.SetIterationTime(ProcessCpuSeconds() - cpu);
        if (frame == 100)
            residentAt100 = bench::ResidentBytes();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["frames_per_s"] = frame / seconds;
    state.counters["growth_MB"] =
        static_cast<double>(bench::ResidentBytes() - residentAt100) / (1024.0 * 1024.0);
    state.counters["in_order"] =
        recording.FramesInOrder(static_cast<uint32_t>(kSustainedFrames)) ? 1 : 0;
}

// A keystroke image of a few typed characters, back and forth; a full frame,
// not timed, now and then, so that the frame's records stay few.
void BM_KeystrokeCapture(benchmark::State& state) {
    TBitmap typed = Screen();
    screen::TypeText(typed, 3, 7);
    TRecording recording(Screen());
    recording.capture->CaptureFullFrame(0);
    int i = 0;
    for (auto _ : state) {
        recording.screen.Show(++i % 2 ? typed : Screen());
        recording.capture->CaptureKeystroke();
        if (i % 200 == 0) {
            state.PauseTiming();
            recording.capture->CaptureFullFrame(0);
            recording.capture->FlushKeystrokes();
            state.ResumeTiming();
        }
    }
    if (recording.capture->KeystrokeCount() == 0 && i > 1)
        state.SkipWithError("no change seen");
}

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramePictureFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FramePictureBands, menus, TScreens::Menus)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FramePictureBands, scroll, TScreens::Scroll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Thumbnail)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureAndThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PictureThenThumbnail)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeSmallChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullFrameHold)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);
BENCHMARK_CAPTURE(BM_FullFrameSustained, menus, TScreens::Menus)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kSustainedFrames);
BENCHMARK_CAPTURE(BM_FullFrameSustained, scroll, TScreens::Scroll)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kSustainedFrames);
BENCHMARK(BM_KeystrokeCapture)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vidlomar

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    vidlomar::TMultiplesReporter reporter;
    reporter.AddGoal("picture file + thumbnail", "BM_PictureAndThumbnail/real_time", 20);
    reporter.AddGoal("thumbnail", "BM_Thumbnail", 5);
    reporter.AddGoal("keystroke record, small change", "BM_KeystrokeSmallChange", 1);
    const std::string frames =
        "/iterations:" + std::to_string(vidlomar::kSustainedFrames) + "/manual_time";
    const std::string sustained = "BM_FullFrameSustained/menus" + frames;
    const std::string scrolled = "BM_FullFrameSustained/scroll" + frames;
    reporter.AddGoal("full frame holds its caller", "BM_FullFrameHold/manual_time", 5);
    reporter.AddGoal("full frame, CPU in all", sustained, 25);
    reporter.AddBound("picture size, in bands", {"BM_FramePictureBands/menus", "size_vs_whole"},
                      1.03, "of whole", true);
    reporter.AddBound("full frames on two cores, every row changed", {scrolled, "frames_per_s"}, 20,
                      "a second", false);
    reporter.AddBound("full frames on two cores", {sustained, "frames_per_s"}, 20, "a second",
                      false);
    reporter.AddBound("growth over the frames", {sustained, "growth_MB"}, 2, "MB", true);
    reporter.AddBound("frames in order, none lost", {sustained, "in_order"}, 1, "", false);
    reporter.AddGoal("keystroke image, typing", "BM_KeystrokeCapture", 2);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
