// The bitmap encoder on a 1920 × 1080 screen, per frame, beside a memcpy of
// the same frame: every figure is also printed as a multiple of that memcpy,
// and the encoder's speed goals are checked against those multiples.
//
// "Direct" figures are the algorithm written step by step (one octree insert
// per pixel, the colour lookup with its one-entry cache and linear searches,
// zlib at level 9): the baseline the library must match byte for byte.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "gfx/color_lookup.h"
#include "gfx/gfx_lib.h"
#include "gfx/quantize.h"
#include "gfx/row_encoding.h"
#include "multiples_reporter.h"
#include "screen_generator.h"
#include "support/gfx_reference.h"

namespace vidlomar {
namespace {

using namespace gfx_options;

// The values are passed as benchmark arguments and end up in the names, as in BM_Quantize/photo:1.
// The goals in main refer to those names.
enum Picture { kText = 0, kPhoto = 1 };

// Each picture is made once and shared by all benchmarks, which fetch it before their timed loop.
// A map never moves its elements, so earlier references stay good when BM_EncodeBitmap84 asks for
// a second seed.
const TBitmap& Screen(int picture, uint32_t seed = 1) {
    static std::map<std::pair<int, uint32_t>, TBitmap> screens;
    auto& b = screens[{picture, seed}];
    if (b.Empty()) {
        b = screen::MakeScreen(
            {.width = 1920, .height = 1080, .photo = picture == kPhoto, .seed = seed});
    }
    return b;
}

// A new quantizer for each call, so no state of an earlier picture can affect the palette.
TPalette PaletteOf(const TBitmap& b) {
    TPalette p;
    TOctreeQuantizer().Quantize(b, p);
    return p;
}

std::vector<uint8_t> MapMemo(const TBitmap& b, TColorLookup& lookup) {
    std::vector<uint8_t> out;
    // The rectangle includes its last column and row: a 1920 x 1080 screen runs from 0, 0 to 1919,
    // 1079.
    AppendIndexRows(b, TGfxRect{0, 0, b.Width - 1, b.Height - 1}, lookup, out, nullptr);
    return out;
}

// The plain counterpart of MapMemo: one lookup for each pixel, with rows as long as the padded
// width. The buffer starts as zeros, so any bytes past the picture's width stay 0. BM_MapIndexOf
// compares the two outputs byte for byte.
std::vector<uint8_t> MapDirect(const TBitmap& b, const TPalette& palette) {
    reference::Lookup lookup;
    lookup.palette = palette;
    // Must follow the palette assignment, as it prepares the lookup for that palette.
    lookup.Prime();
    const int padded = PaddedWidthOf(b.Width);
    std::vector<uint8_t> out(static_cast<size_t>(padded) * b.Height, 0);
    for (int y = 0; y < b.Height; ++y) {
        for (int x = 0; x < b.Width; ++x) {
            out[static_cast<size_t>(y) * padded + x] =
                static_cast<uint8_t>(lookup.IndexOf(reference::PixelAt(b, x, y)));
        }
    }
    return out;
}

// size goes in as the room in the buffer and comes back as the bytes written, which is why out is
// cut only afterwards. compressBound gives enough room for data that doesn't shrink.
std::vector<uint8_t> ZlibLevel(const std::vector<uint8_t>& data, int level) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), level);
    out.resize(size);
    return out;
}

std::vector<uint8_t> LibdeflateLevel(const std::vector<uint8_t>& data, int level) {
    libdeflate_compressor* c = libdeflate_alloc_compressor(level);
    std::vector<uint8_t> out(libdeflate_zlib_compress_bound(c, data.size()));
    // The call inside runs first, into the full buffer, and its result then sets the final length.
    // It would return 0 if the output didn't fit, which the bound above rules out.
    out.resize(libdeflate_zlib_compress(c, data.data(), data.size(), out.data(), out.size()));
    libdeflate_free_compressor(c);
    return out;
}

// The 8-bit frame as EncodeBitmap 0x84 makes it, uncompressed.
const std::vector<uint8_t>& IndexedFrame(int picture) {
    // Kept for each picture, so the deflate benchmarks all compress the same bytes and their sizes
    // can be compared.
    static std::map<int, std::vector<uint8_t>> frames;
    auto& f = frames[picture];
    if (f.empty()) {
        TGFXLib gfx;
        f = gfx.EncodeBitmap(Screen(picture), kQuantize | kKeepImage, false, false);
    }
    return f;
}

// The floor: a memcpy of the frame. In a movie build every frame is new to
// the caches, so the frame is copied from and to memory: eight copies of it
// in turn, more than the last-level cache holds. BM_MemcpyHot copies one
// frame over and over, from cache to cache where it fits, for comparison.
void BM_Memcpy(benchmark::State& state) {
    const TBitmap& b = Screen(kText);
    constexpr int kCopies = 8;
    // A frame is 1920 x 1080 x 3 = 6,220,800 bytes, so eight sources and eight targets take about
    // 100 MB. The targets are filled beforehand, which keeps the first touch of their memory out
    // of the timing.
    std::vector<std::vector<uint8_t>> sources(kCopies, b.Pixels), targets(kCopies, b.Pixels);
    int i = 0;
    for (auto _ : state) {
        std::memcpy(targets[i].data(), sources[i].data(), b.Pixels.size());
        // Makes the compiler treat the copied bytes as used; otherwise it could drop the copy.
        benchmark::ClobberMemory();
        i = (i + 1) % kCopies;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.Pixels.size()));
}

void BM_MemcpyHot(benchmark::State& state) {
    const TBitmap& b = Screen(kText);
    std::vector<uint8_t> target(b.Pixels.size());
    for (auto _ : state) {
        std::memcpy(target.data(), b.Pixels.data(), b.Pixels.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.Pixels.size()));
}

void BM_Quantize(benchmark::State& state) {
    const TBitmap& b = Screen(static_cast<int>(state.range(0)));
    // One quantizer serves all passes, so what it sets up once is not timed again.
    // BM_QuantizeDirect makes a new one each pass.
    TOctreeQuantizer q;
    TPalette p;
    for (auto _ : state) {
        benchmark::DoNotOptimize(q.Quantize(b, p));
    }
}

void BM_QuantizeDirect(benchmark::State& state) {
    const TBitmap& b = Screen(static_cast<int>(state.range(0)));
    TPalette p;
    for (auto _ : state) {
        benchmark::DoNotOptimize(reference::OctreeQuantizer().Quantize(b, p));
    }
    // Runs after the timed loop, so it costs nothing in the figure. A difference marks the
    // benchmark as failed, because a faster quantizer with another palette would be no fair
    // comparison.
    TPalette fast;
    TOctreeQuantizer().Quantize(b, fast);
    if (fast != p) {
        state.SkipWithError("the palettes differ");
    }
}

// Mapping with a memo that starts empty, as after every new palette.
void BM_MapIndexOf(benchmark::State& state) {
    const TBitmap& b = Screen(static_cast<int>(state.range(0)));
    const TPalette palette = PaletteOf(b);
    TColorLookup lookup;
    for (auto _ : state) {
        // The step through an empty palette makes each pass begin with a change of palette,
        // although the same one is set every time.
        lookup.SetPalette(TPalette{});
        lookup.SetPalette(palette);
        benchmark::DoNotOptimize(MapMemo(b, lookup));
    }
    // Checks the result outside the timing, here with a memo already filled by the last pass.
    if (MapMemo(b, lookup) != MapDirect(b, palette)) {
        state.SkipWithError("memoised and direct lookups differ");
    }
}

void BM_MapIndexOfDirect(benchmark::State& state) {
    const TBitmap& b = Screen(static_cast<int>(state.range(0)));
    const TPalette palette = PaletteOf(b);
    for (auto _ : state) {
        benchmark::DoNotOptimize(MapDirect(b, palette));
    }
}

// Whole palette frames (quantize, map, compress); two screens in turn, so
// that every frame brings a new palette.
void BM_EncodeBitmap84(benchmark::State& state) {
    const int picture = static_cast<int>(state.range(0));
    const TBitmap* frames[] = {&Screen(picture, 1), &Screen(picture, 2)};
    TGFXLib gfx;
    size_t size = 0, n = 0;
    for (auto _ : state) {
        // n runs 0, 1, 2, 3, so the screens come as first, second, first, second. The KB counter
        // shows only the frame encoded last.
        const std::vector<uint8_t> out =
            gfx.EncodeBitmap(*frames[n++ % 2], kQuantize | kKeepImage, false, true);
        size = out.size();
    }
    state.counters["KB"] = static_cast<double>(size) / 1024;
}

void BM_EncodeBitmap84Direct(benchmark::State& state) {
    const int picture = static_cast<int>(state.range(0));
    const TBitmap& b = Screen(picture);
    reference::Encoder direct;
    size_t size = 0;
    for (auto _ : state) {
        // This benchmark encodes one and the same screen, so the palette is emptied to keep that
        // of the pass before from being carried over.
        direct.lookup.palette = TPalette{};
        size = ZlibLevel(direct.EncodeBitmap(b, kQuantize | kKeepImage, false), 9).size();
    }
    state.counters["KB"] = static_cast<double>(size) / 1024;
}

// A keystroke's worth of change: two typed versions of the screen in turn,
// each a delta against the other.
void BM_DeltaSmallRegion(benchmark::State& state) {
    // Copies, because TypeText draws into them and the shared screen must stay as it is for the
    // other benchmarks.
    TBitmap a = Screen(static_cast<int>(state.range(0)));
    TBitmap b = a;
    screen::TypeText(a, 3, 1);
    screen::TypeText(b, 3, 2);
    TGFXLib gfx;
    // Gives the encoder the picture that the first delta is taken against. That is a, so the loop
    // has to start with b; starting with a would compare a picture with itself.
    gfx.EncodeBitmap(a, kQuantize | kKeepImage, false, true);
    const TBitmap* frames[] = {&b, &a};
    size_t n = 0, size = 0;
    for (auto _ : state) {
        size = gfx.EncodeBitmap(*frames[n++ % 2], kDelta | kAlphaTable, false, true).size();
    }
    state.counters["KB"] = static_cast<double>(size) / 1024;
    // The area in pixels of the box changed by the last delta, to show how much work the time
    // stands for.
    state.counters["box_px"] = gfx.ChangedRect().Width() * gfx.ChangedRect().Height();
}

void BM_FullColor(benchmark::State& state) {
    const TBitmap& b = Screen(static_cast<int>(state.range(0)));
    TGFXLib gfx;
    // The palette is made once before the loop, so its cost is not part of the figure.
    gfx.Quantize(b);
    for (auto _ : state) {
        benchmark::DoNotOptimize(gfx.EncodeBitmap(b, kKeepImage, true, true));
    }
}

void BM_EncodeJPEG75(benchmark::State& state) {
    const TBitmap& b = Screen(static_cast<int>(state.range(0)));
    TGFXLib gfx;
    size_t size = 0;
    for (auto _ : state) {
        size = gfx.EncodeJPEG(b, 75).size();
    }
    state.counters["KB"] = static_cast<double>(size) / 1024;
}

void BM_Deflate(benchmark::State& state) {
    const std::vector<uint8_t>& frame = IndexedFrame(static_cast<int>(state.range(0)));
    size_t size = 0;
    for (auto _ : state) {
        // Each pass starts from its own copy of the frame, and the cost of that copy is in the
        // time.
        std::vector<uint8_t> source = frame, target;
        TGFXLib::Deflate(source, target);
        size = target.size();
    }
    state.counters["KB"] = static_cast<double>(size) / 1024;
}

void BM_DeflateFast(benchmark::State& state) {
    const std::vector<uint8_t>& frame = IndexedFrame(static_cast<int>(state.range(0)));
    size_t size = 0;
    for (auto _ : state) {
        std::vector<uint8_t> source = frame, target;
        TGFXLib::DeflateFast(source, target);
        size = target.size();
    }
    state.counters["KB"] = static_cast<double>(size) / 1024;
}

// The choices not taken, for comparison: zlib at 9 and 1, libdeflate at
// other levels.
// range(1) is the level.
void BM_DeflateZlib(benchmark::State& state) {
    // range(0) is the picture and range(1) the level, in the order of the names and lists given at
    // registration.
    const std::vector<uint8_t>& frame = IndexedFrame(static_cast<int>(state.range(0)));
    size_t size = 0;
    for (auto _ : state) {
        size = ZlibLevel(frame, static_cast<int>(state.range(1))).size();
    }
    state.counters["KB"] = static_cast<double>(size) / 1024;
}

void BM_DeflateLibdeflate(benchmark::State& state) {
    // Always the text screen: range(0) is the level here, not the picture.
    const std::vector<uint8_t>& frame = IndexedFrame(kText);
    size_t size = 0;
    for (auto _ : state) {
        size = LibdeflateLevel(frame, static_cast<int>(state.range(0))).size();
    }
    state.counters["KB"] = static_cast<double>(size) / 1024;
}

// A frame picture file's round trip: the 24-bit frame at the fast level.
void BM_DeflateFastFrame(benchmark::State& state) {
    const TBitmap& b = Screen(static_cast<int>(state.range(0)));
    size_t size = 0;
    for (auto _ : state) {
        std::vector<uint8_t> source = b.Pixels, target;
        TGFXLib::DeflateFast(source, target);
        size = target.size();
    }
    state.counters["KB"] = static_cast<double>(size) / 1024;
}

void BM_DeflateFastFrameZlib1(benchmark::State& state) {
    const TBitmap& b = Screen(static_cast<int>(state.range(0)));
    size_t size = 0;
    for (auto _ : state) {
        // The same pixels as BM_DeflateFastFrame through zlib at level 1, to set time and size
        // side by side. No copy of the source is made here.
        size = ZlibLevel(b.Pixels, 1).size();
    }
    state.counters["KB"] = static_cast<double>(size) / 1024;
}

void BM_InflateFrame(benchmark::State& state) {
    const TBitmap& b = Screen(static_cast<int>(state.range(0)));
    // Packed once before the loop, so only the copy of the packed bytes and the inflating are
    // timed.
    const std::vector<uint8_t> packed = ZlibLevel(b.Pixels, 1);
    for (auto _ : state) {
        std::vector<uint8_t> source = packed, target;
        TGFXLib::Inflate(source, target);
        benchmark::DoNotOptimize(target.data());
    }
}

// Registers two runs of a benchmark, photo:0 for the text screen and photo:1 for the photo.
// Renaming the argument would break the names given to the reporter in main.
void Pictures(benchmark::internal::Benchmark* b) {
    b->ArgName("photo")->Arg(kText)->Arg(kPhoto)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyHot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quantize)->Apply(Pictures);
BENCHMARK(BM_QuantizeDirect)->Apply(Pictures);
BENCHMARK(BM_MapIndexOf)->Apply(Pictures);
BENCHMARK(BM_MapIndexOfDirect)->Apply(Pictures);
BENCHMARK(BM_EncodeBitmap84)->Apply(Pictures);
BENCHMARK(BM_EncodeBitmap84Direct)->Apply(Pictures);
BENCHMARK(BM_DeltaSmallRegion)->Apply(Pictures);
BENCHMARK(BM_FullColor)->Apply(Pictures);
BENCHMARK(BM_EncodeJPEG75)->Apply(Pictures);
BENCHMARK(BM_Deflate)->Apply(Pictures);
BENCHMARK(BM_DeflateFast)->Apply(Pictures);
// Every picture with every level: four runs, named by photo and level.
BENCHMARK(BM_DeflateZlib)
    ->ArgNames({"photo", "level"})
    ->ArgsProduct({{kText, kPhoto}, {1, 9}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeflateLibdeflate)->ArgName("level")->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeflateFastFrame)->Apply(Pictures);
BENCHMARK(BM_DeflateFastFrameZlib1)->Apply(Pictures);
BENCHMARK(BM_InflateFrame)->Apply(Pictures);

}  // namespace
}  // namespace vidlomar

int main(int argc, char** argv) {
    // Takes the benchmark options out of the command line, so it has to come before the run.
    benchmark::Initialize(&argc, argv);
    vidlomar::TMultiplesReporter reporter;
    // The last number is the most the benchmark may take as a multiple of the memcpy: if that
    // takes 1 ms, a palette frame of the text screen has 40 ms. The name must match the registered
    // one to the letter.
    reporter.AddGoal("palette frame, text screen", "BM_EncodeBitmap84/photo:0", 40);
    reporter.AddGoal("palette frame, with photo", "BM_EncodeBitmap84/photo:1", 90);
    reporter.AddGoal("small-region delta", "BM_DeltaSmallRegion/photo:0", 3);
    // The slower benchmark comes first, then the faster one, then the factor wanted between them:
    // 50 ms against 10 ms would be just 5.
    reporter.AddSpeedup("memoised lookup, text screen", "BM_MapIndexOfDirect/photo:0",
                        "BM_MapIndexOf/photo:0", 5);
    reporter.AddSpeedup("memoised lookup, with photo", "BM_MapIndexOfDirect/photo:1",
                        "BM_MapIndexOf/photo:1", 5);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
