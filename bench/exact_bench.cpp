// Exact pictures on a real recording: the movie built with the option off and
// on, beside ffmpeg's SWF (flv1) and a palette-optimised GIF of the same
// screens (palettegen / paletteuse, each screen held 2 s), in one run:
//   - bytes of each;
//   - build time (BuildMovie in a fresh process, every screen encoded anew;
//     the median of three) and ffmpeg's whole run, on all cores and with the
//     processes held to two (as taskset -c 0,1); ffmpeg gets each screen for
//     2 s at 20 frames a second, as long as our movies show it, and its
//     fidelity is that of the last frame of each screen;
//   - peak memory growth of the build against twice the movie plus one frame;
//   - fidelity against the source screens: PSNR and the share of exact
//     pixels, our movies' screens rebuilt from their own tags (the pointer
//     left out), ffmpeg's and the GIF's decoded by ffmpeg.
// The screens come from bench/record_real_screens.sh (Xvfb, openbox,
// Chromium, xterm, xdotool), recorded afresh unless --screens names a folder
// that holds them:
//   build-dir/bin/exact_bench [--screens DIR] [--keep DIR]
// --keep writes the movies, the GIF and the projects there.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench_recording.h"
#include "build_memory.h"
#include "child_process.h"
#include "ffmpeg_swf.h"
#include "movie_screens.h"
#include "one_build.h"
#include "sample_project_writer.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;
using bench::TBuildFigures;

// BuildOurs passes this flag to a fresh copy of the program and main looks for it in argv[1], so
// both sides have to use this one constant.
constexpr const char* kBuildOneFlag = "--build-one";
// Timed runs of each movie in each of the two core settings, so a row costs six runs. Keep it at
// least 1, because BuildOurs reads the figures of its last all-core run without a check.
constexpr int kRepetitions = 3;
// Tied to kFramesPerScreen: 40 frames at 20 a second are the 2 s of each screen. Change one and
// the other has to follow.
constexpr int kFfmpegFps = 20;
// Each screen shows 2 s, as in our movies (FPS 10 is 40 SWF frames) and the GIF.
constexpr int kFramesPerScreen = 40;

// The link leads to the running binary whatever argv[0] or the current folder is, so the child is
// the same program. read_symlink throws if the link can't be read.
std::string ThisProgram() {
    return fs::read_symlink("/proc/self/exe").string();
}

// Three parallel lists: entry i of each belongs to the same screen, in the order of the sorted
// file names. LoadScreens adds to all three in one step, and the rest of the program indexes them
// together without checks.
struct TScreens {
    std::vector<TBitmap> pictures;
    std::vector<std::pair<int, int>> pointer;
    std::vector<int> colours;  // distinct colours of each
};

// ffmpeg unpacks the PNG to bare 24-bit pixels on its standard output, which are copied into the
// bitmap as they come.
std::optional<TBitmap> DecodePng(const std::string& path, int width, int height) {
    const bench::TChildRun run = bench::RunChild({"ffmpeg", "-nostdin", "-v", "error", "-i", path,
                                                  "-f", "rawvideo", "-pix_fmt", "bgr24", "pipe:1"});
    // The byte count doubles as a check of the picture's size: at 1920 x 1080 exactly 6,220,800
    // bytes must arrive. The cast comes first so that the product is worked out in size_t and not
    // in int.
    if (run.exitCode != 0 || run.output.size() != static_cast<size_t>(width) * height * 3)
        return std::nullopt;
    TBitmap bitmap(width, height);
    std::copy(run.output.begin(), run.output.end(), bitmap.Pixels.begin());
    return bitmap;
}

// Asks ffprobe for the first video stream's size in a form such as 1920x1080, which sscanf then
// splits. Anything that doesn't yield both numbers counts as a failure.
std::optional<std::pair<int, int>> PngSize(const std::string& path) {
    const bench::TChildRun run =
        bench::RunChild({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                         "stream=width,height", "-of", "csv=p=0:s=x", path});
    int w = 0, h = 0;
    if (run.exitCode != 0 || std::sscanf(run.output.c_str(), "%dx%d", &w, &h) != 2)
        return std::nullopt;
    return std::make_pair(w, h);
}

int CountColours(const TBitmap& bitmap) {
    std::vector<uint32_t> keys(bitmap.Pixels.size() / 3);
    for (size_t i = 0; i < keys.size(); ++i) {
        const uint8_t* p = bitmap.Pixels.data() + i * 3;
        // The three bytes of a pixel go into separate bits of one number, so two keys are equal
        // only when the colours are.
        keys[i] = p[0] | p[1] << 8 | p[2] << 16;
    }
    // unique drops only neighbouring repeats, so the keys must be sorted first: 5, 3, 5 becomes 3,
    // 5, 5, then 3, 5, and the count is 2.
    std::sort(keys.begin(), keys.end());
    return static_cast<int>(std::unique(keys.begin(), keys.end()) - keys.begin());
}

// Reads every PNG of the folder at the size of the first one. A single unreadable picture, or one
// with another number of pixels, fails the whole load, since the later comparisons need a full set
// of one size.
std::optional<TScreens> LoadScreens(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".png")
            files.push_back(entry.path().string());
    // A folder is listed in no fixed order. Sorting puts zero-padded names such as 0001.png in the
    // order of their numbers, which is also the order in which Gif has ffmpeg read them; Compare
    // pairs screens by position and relies on that.
    std::sort(files.begin(), files.end());
    if (files.empty())
        return std::nullopt;
    const auto size = PngSize(files.front());
    if (!size)
        return std::nullopt;
    TScreens screens;
    std::map<std::string, std::pair<int, int>> pointer;
    std::ifstream in(fs::path(folder) / "pointer.txt");
    std::string name;
    int x = 0, y = 0;
    // Each entry is a file name without extension, then x and y. Reading ends at the first entry
    // that doesn't fit, and a missing file just leaves the map empty.
    while (in >> name >> x >> y)
        pointer[name] = {x, y};
    for (const std::string& file : files) {
        auto picture = DecodePng(file, size->first, size->second);
        if (!picture) {
            std::fprintf(stderr, "[bench] cannot read %s\n", file.c_str());
            return std::nullopt;
        }
        // Count before the next line moves the picture away.
        screens.colours.push_back(CountColours(*picture));
        screens.pictures.push_back(std::move(*picture));
        // The lookup adds a missing name with the value 0, 0, so a screen without an entry gets
        // its pointer in the top left corner.
        screens.pointer.push_back(pointer[fs::path(file).stem().string()]);
    }
    return screens;
}

// The two projects differ only in their name and in the exactPictures option, so a difference
// between the two rows comes from that option.
std::string WriteProject(const std::string& home, const TScreens& screens, bool exact) {
    sample::TSampleProject project;
    project.name = exact ? "ExactOn" : "ExactOff";
    project.exactPictures = exact;
    for (size_t i = 0; i < screens.pictures.size(); ++i) {
        sample::TSampleFrame frame;
        frame.picture = screens.pictures[i];
        frame.mouseX = screens.pointer[i].first;
        frame.mouseY = screens.pointer[i].second;
        project.frames.push_back(std::move(frame));
    }
    return sample::WriteSampleProject(home, project);
}

// What Compare finds for one movie. While valid is false the numbers mean nothing and Print shows
// dashes for the dB figures.
struct TFidelity {
    double meanPsnr = 0;      // over the screens that are not exact (inf when all are)
    double minPsnr = 0;       // the worst screen
    double exactShare = 0;    // of all pixels
    int exactScreens = 0;     // screens shown without a pixel wrong
    int smallScreens = 0;     // screens of at most 256 colours
    int smallExact = 0;       // of them, exact
    double minPsnrLarge = 0;  // the worst screen of more than 256 colours
    bool valid = false;
};

// Pairs the screens by position and gathers the figures over all of them. Too few decoded screens
// make the result invalid; extra ones at the end are ignored.
TFidelity Compare(const TScreens& source, const std::vector<TBitmap>& shown) {
    TFidelity f;
    if (shown.size() < source.pictures.size())
        return f;
    f.valid = true;
    // Infinity is the start value for a minimum and also the PSNR of an exact screen, so it
    // remains if no screen is worse than exact.
    f.minPsnr = f.minPsnrLarge = INFINITY;
    double psnrSum = 0;
    int psnrCount = 0;
    int64_t exactPixels = 0, pixels = 0;
    for (size_t i = 0; i < source.pictures.size(); ++i) {
        const TBitmap& a = source.pictures[i];
        const TBitmap& b = shown[i];
        double squares = 0;
        int64_t exact = 0;
        const size_t n = a.Pixels.size() / 3;
        // Guards the reads from b below: with another number of bytes the pixel loop doesn't run
        // at all.
        const bool sameSize = b.Pixels.size() == a.Pixels.size();
        for (size_t p = 0; sameSize && p < n; ++p) {
            const uint8_t* x = a.Pixels.data() + p * 3;
            const uint8_t* y = b.Pixels.data() + p * 3;
            int same = 0;
            for (int c = 0; c < 3; ++c) {
                const double d = double(x[c]) - double(y[c]);
                squares += d * d;
                same += x[c] == y[c];
            }
            // A pixel is exact only if all three channels agree; two out of three count for
            // nothing.
            exact += same == 3;
        }
        // A screen of the wrong size is scored as if every channel were off by 255: the mean
        // square error is 65025 and the PSNR 0 dB, with no exact pixels.
        if (!sameSize)
            squares = 255.0 * 255.0 * 3 * static_cast<double>(n);
        exactPixels += exact;
        pixels += static_cast<int64_t>(n);
        const double mse = squares / (3.0 * static_cast<double>(n));
        // An error of 1 in every channel gives a mean square of 1 and so about 48.1 dB. No error
        // at all would divide by zero, hence the separate case.
        const double psnr = mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
        if (mse == 0) {
            ++f.exactScreens;
        } else {
            // Exact screens stay out of the mean, as one infinity would swallow it. Screens at
            // infinity, 40 and 50 dB give a mean of 45, a worst of 40 and one exact screen.
            psnrSum += psnr;
            ++psnrCount;
        }
        f.minPsnr = std::min(f.minPsnr, psnr);
        // The colours of the source decide the group, not those of the decoded screen. 256 is the
        // most an 8-bit palette can hold.
        if (source.colours[i] <= 256) {
            ++f.smallScreens;
            f.smallExact += mse == 0;
        } else {
            f.minPsnrLarge = std::min(f.minPsnrLarge, psnr);
        }
    }
    f.meanPsnr = psnrCount ? psnrSum / psnrCount : INFINITY;
    f.exactShare = static_cast<double>(exactPixels) / static_cast<double>(pixels);
    return f;
}

// Every frame, or with `every` > 1 the last of each run of that many.
std::vector<TBitmap> DecodeVideo(const std::string& path, int width, int height, int every = 1) {
    std::vector<std::string> arguments{"ffmpeg", "-nostdin", "-v", "error", "-i", path};
    if (every > 1) {
        arguments.push_back("-vf");
        // n counts from 0, so with every = 40 the frames 39, 79, 119 and so on pass: the last of
        // each screen's run, when a lossy codec has had the longest time to settle.
        arguments.push_back("select='eq(mod(n\\," + std::to_string(every) + ")\\," +
                            std::to_string(every - 1) + ")'");
    }
    // Passthrough keeps ffmpeg from repeating or dropping frames to hold a steady rate, which
    // would break the pairing by position in Compare.
    for (const char* a :
         {"-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "bgr24", "pipe:1"})
        arguments.push_back(a);
    const bench::TChildRun run = bench::RunChild(arguments);
    std::vector<TBitmap> frames;
    const size_t frameBytes = static_cast<size_t>(width) * height * 3;
    // Cuts the output into whole frames and leaves an incomplete one at the end. After a failed
    // run the loop doesn't start, and the empty list makes Compare return an invalid result.
    for (size_t at = 0; run.exitCode == 0 && at + frameBytes <= run.output.size();
         at += frameBytes) {
        TBitmap b(width, height);
        std::copy(run.output.begin() + static_cast<ptrdiff_t>(at),
                  run.output.begin() + static_cast<ptrdiff_t>(at + frameBytes), b.Pixels.begin());
        frames.push_back(std::move(b));
    }
    return frames;
}

// A file that can't be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One line of the printed table. A peak of -1 means the memory wasn't measured, as in the rows of
// ffmpeg and the GIF.
struct TMovieRow {
    std::string name;
    int64_t bytes = 0;
    double seconds = 0;     // all cores
    double secondsTwo = 0;  // two cores
    int64_t peak = -1;      // build memory growth
    int64_t budget = -1;
    TFidelity fidelity;
};

// Takes a copy, so the caller's order is kept. The times 3, 1, 2 give 2; an even count gives the
// upper of the middle two, an empty list 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::optional<TMovieRow> BuildOurs(const std::string& name, const std::string& home,
                                   const std::string& project, const std::string& output,
                                   const TScreens& screens) {
    // Runs the builds on all cores first, then on two. Every build writes to the same output path,
    // so the fidelity below is judged on the file the last two-core build left there.
    TMovieRow row;
    row.name = name;
    std::vector<double> all, two;
    std::optional<TBuildFigures> last;
    for (int twoCores = 0; twoCores < 2; ++twoCores) {
        for (int i = 0; i < kRepetitions; ++i) {
            std::optional<bench::TTwoCores> held;
            // Set up before the child starts and released at the end of each pass, so that the
            // all-core runs and the fidelity check are not held to two cores.
            if (twoCores)
                held.emplace();
            const bench::TChildRun run =
                bench::RunChild({ThisProgram(), kBuildOneFlag, home, project, output});
            // The child reports its figures as text on its standard output. One failed or
            // unreadable run gives up the whole row, so the medians are over full sets.
            const auto f = run.exitCode == 0 ? bench::ParseBuildFigures(run.output) : std::nullopt;
            if (!f)
                return std::nullopt;
            (twoCores ? two : all).push_back(f->seconds);
            // Size and memory come from the last all-core build; the two-core builds add only
            // their times.
            if (!twoCores)
                last = f;
        }
    }
    row.seconds = Median(all);
    row.secondsTwo = Median(two);
    row.bytes = last->movieBytes;
    row.peak = last->peakGrowthBytes;
    // Twice the sum, not twice the movie and then a frame: a movie of 4 MB and a frame of 6 MB
    // allow 20 MB.
    row.budget = 2 * (last->movieBytes + last->frameBytes);
    const std::vector<uint8_t> movie = ReadAll(output);
    // A movie whose screens can't be rebuilt still gets its row with size, time and memory; only
    // its fidelity remains invalid.
    try {
        row.fidelity =
            Compare(screens, bench::MovieScreens(movie, static_cast<int>(screens.pictures.size())));
    } catch (const bench::TMovieScreensError& e) {
        std::fprintf(stderr, "[bench] %s: %s\n", name.c_str(), e.what());
    }
    return row;
}

std::optional<TMovieRow> FfmpegSwf(const TScreens& screens, const std::string& output) {
    // Pointers, not copies: each screen is listed 40 times in a row, so ten screens make 400
    // frames, or 20 s, without 400 bitmaps in memory. The pictures must stay in place until the
    // last run is over.
    std::vector<const TBitmap*> frames;
    for (const TBitmap& b : screens.pictures)
        for (int i = 0; i < kFramesPerScreen; ++i)
            frames.push_back(&b);
    TMovieRow row;
    row.name = "ffmpeg -f swf";
    std::vector<double> all, two;
    for (int twoCores = 0; twoCores < 2; ++twoCores) {
        for (int i = 0; i < kRepetitions; ++i) {
            std::optional<bench::TTwoCores> held;
            if (twoCores)
                held.emplace();
            const auto movie = bench::EncodeWithFfmpeg(frames, kFfmpegFps, output);
            if (!movie)
                return std::nullopt;
            (twoCores ? two : all).push_back(movie->seconds);
            row.bytes = movie->bytes;
        }
    }
    row.seconds = Median(all);
    row.secondsTwo = Median(two);
    const TBitmap& first = screens.pictures.front();
    // The movie holds 40 frames for each screen, so every 40th frame is taken and screen i meets
    // its own frame again.
    row.fidelity =
        Compare(screens, DecodeVideo(output, first.Width, first.Height, kFramesPerScreen));
    return row;
}

std::optional<TMovieRow> Gif(const TScreens& screens, const std::string& folder,
                             const std::string& output) {
    // ffmpeg reads the PNG files from the folder itself, so this time includes unpacking them.
    // They have to be numbered without gaps: reading ends at a gap, and then too few screens come
    // back for Compare.
    TMovieRow row;
    row.name = "GIF (palettegen)";
    std::vector<double> all, two;
    for (int twoCores = 0; twoCores < 2; ++twoCores) {
        for (int i = 0; i < kRepetitions; ++i) {
            std::optional<bench::TTwoCores> held;
            if (twoCores)
                held.emplace();
            // Half a frame a second holds each screen for 2 s. The stream is split because
            // palettegen has to see all of one copy before paletteuse can map the other with the
            // finished palette; one palette therefore serves the whole GIF.
            const bench::TChildRun run =
                bench::RunChild({"ffmpeg", "-nostdin", "-v", "error", "-y", "-framerate", "0.5",
                                 "-i", folder + "/%04d.png", "-vf",
                                 "split[a][b];[a]palettegen[p];[b][p]paletteuse", output});
            if (run.exitCode != 0)
                return std::nullopt;
            (twoCores ? two : all).push_back(run.seconds);
        }
    }
    row.seconds = Median(all);
    row.secondsTwo = Median(two);
    row.bytes = static_cast<int64_t>(fs::file_size(output));
    const TBitmap& first = screens.pictures.front();
    // The GIF has one frame for each screen, so every frame is taken.
    row.fidelity = Compare(screens, DecodeVideo(output, first.Width, first.Height));
    return row;
}

// Infinity stands for a comparison without any error and is printed as a word.
std::string Db(double v) {
    char text[32];
    if (std::isinf(v))
        return "exact";
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

void Print(const std::vector<TMovieRow>& rows, const TScreens& screens) {
    int small = 0, mostColours = 0;
    for (const int c : screens.colours) {
        small += c <= 256;
        mostColours = std::max(mostColours, c);
    }
    std::printf("\n%zu screens of %d x %d; %d of at most 256 colours, the most %d colours.\n",
                screens.pictures.size(), screens.pictures.front().Width,
                screens.pictures.front().Height, small, mostColours);
    std::printf("%-22s %10s %8s %8s %9s %9s %9s %9s %7s %9s %11s\n", "movie", "bytes", "build s",
                "2 cores", "peak MB", "budget MB", "mean dB", "worst dB", "exact%", "exact scr",
                "<=256 exact");
    for (const TMovieRow& r : rows) {
        const TFidelity& f = r.fidelity;
        // The dashes remain for rows whose memory wasn't measured.
        char peak[16] = "-", budget[16] = "-";
        if (r.peak >= 0) {
            std::snprintf(peak, sizeof peak, "%.1f", r.peak / 1048576.0);
            std::snprintf(budget, sizeof budget, "%.1f", r.budget / 1048576.0);
        }
        // The strings made by Db live until the whole printf call is done, so their c_str pointers
        // hold that long. Taken out into pointer variables they would dangle.
        std::printf("%-22s %10lld %8.3f %8.3f %9s %9s %9s %9s %7.2f %5d/%-3zu %7d/%-3d\n",
                    r.name.c_str(), static_cast<long long>(r.bytes), r.seconds, r.secondsTwo, peak,
                    budget, f.valid ? Db(f.meanPsnr).c_str() : "-",
                    f.valid ? Db(f.minPsnr).c_str() : "-", 100 * f.exactShare, f.exactScreens,
                    screens.pictures.size(), f.smallExact, f.smallScreens);
    }
}

}  // namespace
}  // namespace vidlomar

int main(int argc, char** argv) {
    using namespace vidlomar;
    // The child's side of BuildOurs. The flag must be checked as well as the count, since
    // --screens DIR --keep DIR also makes argc 5.
    if (argc == 5 && std::string(argv[1]) == kBuildOneFlag) {
        FixMmapThresholdForBuilds();
        return bench::RunOneBuild(argv[2], argv[3], argv[4], true, false);
    }
    std::string screensFolder, keep;
    // Options come in pairs. An unknown key is skipped along with its value, and a last key
    // without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--screens")
            screensFolder = argv[i + 1];
        else if (key == "--keep")
            keep = argv[i + 1];
    }
    // Declared before anything that uses its paths, so it outlives the recording, the projects and
    // the movies.
    testing::TempFolder folder;
    if (screensFolder.empty()) {
        screensFolder = folder.File("screens");
        const std::string script =
            std::string(VIDLOMAR_SOURCE_DIR) + "/bench/record_real_screens.sh";
        std::printf("Recording the screens with %s ...\n", script.c_str());
        // Without the flush the message could stay in the buffer for as long as the recording
        // runs.
        std::fflush(stdout);
        const bench::TChildRun run = bench::RunChild({"bash", script, screensFolder});
        if (run.exitCode != 0) {
            std::fprintf(stderr, "[bench] the recording failed (%d)\n", run.exitCode);
            return 1;
        }
    }
    const std::optional<TScreens> screens = LoadScreens(screensFolder);
    if (!screens) {
        std::fprintf(stderr, "[bench] no screens in %s\n", screensFolder.c_str());
        return 1;
    }
    const std::string out = keep.empty() ? folder.File("movies") : keep;
    // ffmpeg doesn't create missing folders for its output. A folder that is already there is no
    // error.
    fs::create_directories(out);
    std::vector<TMovieRow> rows;
    // The order fixes the places in the table: rows[0] is the movie with the option off, rows[1]
    // the one with it on. A failed build ends the program, so both exist afterwards.
    for (const bool exact : {false, true}) {
        // Kept with the movies when asked, so that one build can be run again
        // by hand: exact_bench --build-one HOME PROJECT OUTPUT.
        const std::string home = keep.empty() ? folder.File(exact ? "on" : "off")
                                              : out + (exact ? "/home_on" : "/home_off");
        const std::string project = WriteProject(home, *screens, exact);
        const std::string name = exact ? "ours, exact pictures" : "ours, option off";
        const auto row = BuildOurs(name, home, project,
                                   out + (exact ? "/exact_on.swf" : "/exact_off.swf"), *screens);
        if (!row) {
            std::fprintf(stderr, "[bench] the build of %s failed\n", name.c_str());
            return 1;
        }
        rows.push_back(*row);
    }
    // From here on a failure only costs the row: our own figures are worth printing without the
    // movies to compare them with.
    if (const auto row = FfmpegSwf(*screens, out + "/ffmpeg.swf"))
        rows.push_back(*row);
    else
        std::fprintf(stderr, "[bench] ffmpeg's SWF failed or ffmpeg is missing\n");
    if (const auto row = Gif(*screens, screensFolder, out + "/screens.gif"))
        rows.push_back(*row);
    else
        std::fprintf(stderr, "[bench] the GIF failed\n");
    Print(rows, *screens);
    const TMovieRow& on = rows[1];
    std::printf("\nTargets for exact pictures:\n");
    // Only with all four rows present is rows[3] the GIF.
    if (rows.size() > 3)
        std::printf("  no bigger than the GIF: %lld vs %lld bytes (%s)\n",
                    static_cast<long long>(on.bytes), static_cast<long long>(rows[3].bytes),
                    on.bytes <= rows[3].bytes ? "met" : "MISSED");
    std::printf("  screens of <= 256 colours exact: %d of %d (%s)\n", on.fidelity.smallExact,
                on.fidelity.smallScreens,
                on.fidelity.smallExact == on.fidelity.smallScreens ? "met" : "MISSED");
    // If every compared screen has at most 256 colours, the worst stays infinite, is printed as
    // exact and meets the target.
    std::printf("  >= 50 dB on the others: worst %s dB (%s)\n",
                Db(on.fidelity.minPsnrLarge).c_str(),
                on.fidelity.minPsnrLarge >= 50 ? "met" : "MISSED");
    if (rows.size() > 2) {
        const double all = rows[2].seconds / on.seconds, two = rows[2].secondsTwo / on.secondsTwo;
        std::printf("  >= 10x faster than ffmpeg: %.1fx, on two cores %.1fx (%s)\n", all, two,
                    all >= 10 && two >= 10 ? "met" : "MISSED");
    }
    std::printf("  memory growth <= 2 x (movie + one frame): %.1f of %.1f MB (%s)\n",
                on.peak / 1048576.0, on.budget / 1048576.0,
                on.peak <= on.budget ? "met" : "MISSED");
    return 0;
}
