// A recording made for real: an X server of the test's own with a window
// manager and a small application, the program started with "-N", the
// desktop driven with xdotool, and the saved project checked against the
// screen as an outside tool grabs it, and the movie built from it played in
// Ruffle.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framefiles/frame_picture_file.h"
#include "framefiles/keystroke_records.h"
#include "ini/ini_file.h"
#include "support/ruffle_play.h"
#include "support/temp_folder.h"
#include "support/xvfb_server.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// The capture size of the preferences below, centred on the screen.
constexpr int kCaptureWidth = 600;
constexpr int kCaptureHeight = 400;
constexpr int kCaptureLeft = kScreenWidth / 2 - kCaptureWidth / 2;
constexpr int kCaptureTop = kScreenHeight / 2 - kCaptureHeight / 2;
// How long each frame of the rebuilt movie shows: the player is checked on
// each frame while it shows, however late a busy machine's browser starts.
constexpr int kSecondsPerFrame = 4;

// A process of the test's own, ended when it goes.
class TChild {
  public:
    TChild(std::vector<std::string> arguments, const std::string& display,
           const std::string& output = "/dev/null") {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("DISPLAY", display.c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
            if (FILE* out = std::freopen(output.c_str(), "w", stdout))
                (void)out;
            std::vector<char*> argv;
            for (std::string& argument : arguments)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~TChild() {
        if (pid_ > 0 && !Exited()) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool Exited() {
        if (exited_)
            return true;
        int status = 0;
        exited_ = ::waitpid(pid_, &status, WNOHANG) == pid_;
        return exited_;
    }

  private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

// Polls until `done` holds or the deadline passes.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
    const auto end = Clock::now() + deadline;
    while (Clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RecordingEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Running());
        display_ = server_.Display();
        std::printf("[record] the test X server is %s\n", display_.c_str());
        std::fflush(stdout);
        home_ = folder_.File("home");
        fs::create_directories(home_);
        std::ofstream(home_ + "/reelPrefs.ini")
            << "[Main]\nxSize=" << kCaptureWidth << "\nySize=" << kCaptureHeight
            << "\nResizeRepos=0\nCameraSounds=0\nMouseSounds=0\n";
        ::setenv("VIDLOMAR_HOME", home_.c_str(), 1);
        // A runtime folder of its own: the watcher's per-user lock is then
        // the test's, whatever else records meanwhile.
        const std::string runtime = folder_.File("runtime");
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("VIDLOMAR_HOME");
        if (runtimeBefore_)
            ::setenv("XDG_RUNTIME_DIR", runtimeBefore_->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }

    int Xdo(const std::string& arguments) {
        // Each call has a deadline: a --sync search never gives up by itself.
        return std::system(("DISPLAY=" + display_ + " timeout 20 xdotool " + arguments).c_str());
    }
    // The top-left corner of the client area of the window named `name`.
    QPoint WindowOrigin(const std::string& name) {
        const std::string file = folder_.File("geometry.txt");
        Xdo("search --sync --onlyvisible --name '" + name + "' getwindowgeometry --shell > " +
            file);
        const std::string text = ReadText(file);
        const auto value = [&](const char* key) {
            const size_t at = text.find(key);
            return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + std::strlen(key));
        };
        return {value("X="), value("Y=")};
    }
    // The capture rectangle of the screen now, as ImageMagick grabs it.
    QImage ScreenCrop() {
        const std::string file = folder_.File("screen.png");
        const std::string command =
            "import -display " + display_ + " -window root -crop " + std::to_string(kCaptureWidth) +
            "x" + std::to_string(kCaptureHeight) + "+" + std::to_string(kCaptureLeft) + "+" +
            std::to_string(kCaptureTop) + " +repage " + file;
        EXPECT_EQ(std::system(command.c_str()), 0);
        return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB888);
    }
    std::string DataFolder() {
        for (const auto& entry : fs::directory_iterator(home_)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_directory() && !name.empty() &&
                name.find_first_not_of("0123456789") == std::string::npos)
                return entry.path().string() + "/";
        }
        return {};
    }
    std::string FramePath(int id, const char* extension = ".vqz") {
        return DataFolder() + "frame" + std::to_string(id) + extension;
    }
    int FrameFiles() {
        const std::string data = DataFolder();
        int count = 0;
        while (!data.empty() && fs::exists(FramePath(count + 1)))
            ++count;
        return count;
    }
    // Waits for frame `id` to be written whole.
    TBitmap Frame(int id) {
        TBitmap picture;
        const bool read = WaitUntil(
            [&] {
                try {
                    picture = ReadFramePictureFile(FramePath(id));
                    return true;
                } catch (const std::exception&) {
                    return false;
                }
            },
            std::chrono::seconds(10));
        EXPECT_TRUE(read) << "frame " << id;
        return picture;
    }
    static int Differences(const TBitmap& picture, const QImage& screen) {
        if (picture.Width != screen.width() || picture.Height != screen.height())
            return -1;
        int differences = 0;
        for (int y = 0; y < picture.Height; ++y) {
            const uint8_t* row = picture.Row(y);
            const uchar* line = screen.constScanLine(y);
            for (int x = 0; x < picture.Width; ++x) {
                if (row[x * 3] != line[x * 3 + 2] || row[x * 3 + 1] != line[x * 3 + 1] ||
                    row[x * 3 + 2] != line[x * 3])
                    ++differences;
            }
        }
        return differences;
    }
    // Applies the keystroke records of `recordsPath` to `picture`.
    static void ApplyKeystrokes(TBitmap& picture, const std::string& recordsPath) {
        std::ifstream in(recordsPath, std::ios::binary);
        const std::vector<uint8_t> data{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
        size_t offset = 0;
        const size_t rowBytes = static_cast<size_t>(picture.Width) * 3;
        while (auto record = ReadKeystrokeRecord(data, offset, picture.Width, picture.Height)) {
            for (size_t at = 0; at + 4 + rowBytes <= record->rows.size(); at += 4 + rowBytes) {
                const uint8_t* p = record->rows.data() + at;
                const int y = p[0] | (p[1] << 8) | (p[2] << 16) | (p[3] << 24);
                const uint8_t* pixels = p + 4;
                for (int x = 0; x < picture.Width; ++x) {
                    const uint8_t* pixel = pixels + x * 3;
                    if (pixel[0] == 3 && pixel[1] == 2 && pixel[2] == 1)
                        continue;
                    std::copy(pixel, pixel + 3, picture.Row(y) + x * 3);
                }
            }
        }
    }

    // Up to four points of flat colour (5 × 5 pixels alike, so that the
    // movie's compression keeps them) in each of `before` and `after` that
    // differ between them, away from the pointer at `pointer`.
    static std::vector<QPoint> MenuPoints(const TBitmap& before, const TBitmap& after,
                                          QPoint pointer) {
        const auto flat = [](const TBitmap& picture, int x, int y) {
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (!std::equal(picture.Row(y) + x * 3, picture.Row(y) + x * 3 + 3,
                                    picture.Row(y + dy) + (x + dx) * 3))
                        return false;
            return true;
        };
        std::vector<QPoint> points;
        for (int y = 2; y + 2 < before.Height && points.size() < 4; y += 7) {
            for (int x = 2; x + 2 < before.Width && points.size() < 4; x += 7) {
                const uint8_t* a = before.Row(y) + x * 3;
                const uint8_t* b = after.Row(y) + x * 3;
                const int difference =
                    std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
                const bool nearPointer =
                    std::abs(x - pointer.x()) < 48 && std::abs(y - pointer.y()) < 48;
                const bool farFromOthers = std::none_of(
                    points.begin(), points.end(),
                    [&](QPoint p) { return std::abs(p.x() - x) < 20 && std::abs(p.y() - y) < 20; });
                if (difference > 8 && !nearPointer && farFromOthers && flat(before, x, y) &&
                    flat(after, x, y))
                    points.emplace_back(x, y);
            }
        }
        return points;
    }
    // Plays `movie` in Ruffle through the player harness: for each of
    // `frames` in turn, at most its milliseconds until `points` show that
    // frame's pixels. The harness's exit code.
    int PlayInRuffle(const std::string& movie, const std::vector<std::pair<TBitmap, int>>& frames,
                     const std::vector<QPoint>& points) {
        std::ostringstream steps;
        for (size_t i = 0; i < frames.size(); ++i) {
            steps << (i ? ",\n" : "") << "{\"within\": " << frames[i].second
                  << ", \"tolerance\": 3, \"pixels\": [";
            for (size_t j = 0; j < points.size(); ++j) {
                const uint8_t* pixel = frames[i].first.Row(points[j].y()) + points[j].x() * 3;
                steps << (j ? ", " : "") << "{\"at\": [" << points[j].x() << ", " << points[j].y()
                      << "], \"rgb\": [" << int{pixel[2]} << ", " << int{pixel[1]} << ", "
                      << int{pixel[0]} << "], \"note\": \"frame " << i + 1 << "\"}";
            }
            steps << "]}";
        }
        return testing::PlayInRuffle({VIDLOMAR_NODE, VIDLOMAR_PLAYER_HARNESS,
                                      VIDLOMAR_PLAYER_MODULES, VIDLOMAR_PLAYER_SHOTS},
                                     movie, "[\n" + steps.str() + "\n]", folder_.Path().string());
    }

    testing::XvfbServer server_{kScreenWidth, kScreenHeight};
    testing::TempFolder folder_;
    std::string display_;
    std::string home_;
    std::optional<std::string> runtimeBefore_ =
        std::getenv("XDG_RUNTIME_DIR") ? std::optional<std::string>(std::getenv("XDG_RUNTIME_DIR"))
                                       : std::nullopt;
};

TEST_F(RecordingEndToEnd, ARecordingOfTheDesktopBecomesAProjectAndAMovie) {
    TChild manager({"openbox"}, display_);
    // Openbox is ready once its supporting window is there.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return std::system(("xprop -display " + display_ +
                                " -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'")
                                   .c_str()) == 0;
        },
        std::chrono::seconds(10)));
    const std::string demoOutput = folder_.File("demo.txt");
    TChild demoApp({VIDLOMAR_DEMO_APP, "--place", "300,260,400,260"}, display_, demoOutput);
    ASSERT_EQ(Xdo("search --sync --onlyvisible --name '^Demo Desk$' >/dev/null"), 0);

    const std::string result = folder_.File("result.bin");
    const std::string movie = folder_.File("Rec.swf");
    TChild program({VIDLOMAR_PROGRAM, "-N", "Rec.vqp", movie, result}, display_);
    // The set-up page (its title is its heading): custom size, Save.
    ASSERT_EQ(Xdo("search --sync --onlyvisible --name 'تسجيل فيلم' windowactivate --sync"), 0);
    Xdo("key Return");
    ASSERT_TRUE(WaitUntil([&] { return !DataFolder().empty(); }, std::chrono::seconds(10)));

    // Where the demo's parts are, as it says once it is placed.
    ASSERT_TRUE(WaitUntil([&] { return ReadText(demoOutput).find("ready") != std::string::npos; },
                          std::chrono::seconds(10)));
    const auto partAt = [&](const char* part) {
        const std::string text = ReadText(demoOutput);
        const size_t at = text.find(std::string("at ") + part + " ");
        QPoint point(-1, -1);
        if (at != std::string::npos)
            std::sscanf(text.c_str() + at + 4 + std::strlen(part), "%d %d", &point.rx(),
                        &point.ry());
        return point;
    };
    const auto click = [&](const char* part, const std::string& more = {}) {
        const QPoint point = partAt(part);
        ASSERT_TRUE(QRect(kCaptureLeft, kCaptureTop, kCaptureWidth, kCaptureHeight).contains(point))
            << part;
        Xdo("mousemove " + std::to_string(point.x()) + " " + std::to_string(point.y()) +
            " click 1" + more);
    };
    int frames = 0;
    // Waits for the next frame and checks it against the screen now.
    const auto nextFrameShowsTheScreen = [&](const char* step) {
        ASSERT_TRUE(WaitUntil([&] { return FrameFiles() > frames; }, std::chrono::seconds(10)))
            << step;
        frames = FrameFiles();
        EXPECT_EQ(Differences(Frame(frames), ScreenCrop()), 0) << step << ", frame " << frames;
    };

    // Waits for the next frame without comparing it: the screen changes after it.
    const auto nextFrameShowsTheScreenLater = [&](const char* step) {
        ASSERT_TRUE(WaitUntil([&] { return FrameFiles() > frames; }, std::chrono::seconds(10)))
            << step;
        frames = FrameFiles();
    };

    // A click on the menu, once the recording runs (its tray stand-in is
    // there; a search fails when a window goes while it looks): a frame
    // showing the open menu.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return Xdo("search --onlyvisible --name '^Vidlomar recording$' >/dev/null 2>&1") == 0;
        },
        std::chrono::seconds(20)));
    click("menu");
    nextFrameShowsTheScreen("the menu");
    // A second click on its title closes it: a frame of the window under it.
    // (Escape would be a keystroke image of the first frame, which the movie
    // shows over the open menu from the frame's start.)
    click("menu");
    nextFrameShowsTheScreen("the menu closed");

    // A click into the text field reaches the application through the
    // capture frame; typing gives keystroke records that rebuild the text.
    click("field");
    nextFrameShowsTheScreen("the text field");
    const int typedInto = frames;
    Xdo("type --delay 120 hello");
    ASSERT_TRUE(
        WaitUntil([&] { return ReadText(demoOutput).find("text hello") != std::string::npos; },
                  std::chrono::seconds(10)));
    const QImage typed = ScreenCrop();

    // Tab: a full frame; it also writes the keystroke records of the frame before.
    Xdo("key Tab");
    nextFrameShowsTheScreen("Tab");
    TBitmap rebuilt = Frame(typedInto);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(FramePath(typedInto, ".vqx")); },
                          std::chrono::seconds(10)));
    EXPECT_GE(ReadKeystrokeCount(FramePath(typedInto, ".vxq")), 5);
    EXPECT_GT(Differences(rebuilt, typed), 0);
    ApplyKeystrokes(rebuilt, FramePath(typedInto, ".vqx"));
    EXPECT_EQ(Differences(rebuilt, typed), 0) << "the typed text, rebuilt";

    // Pause: Tab captures nothing; Pause again resumes, and the next Tab is
    // the one frame.
    Xdo("key Pause");
    Xdo("key Tab");
    Xdo("key Pause");
    Xdo("key Tab");
    nextFrameShowsTheScreen("Tab after the pause");
    const int afterPause = frames;

    // A click on the button reaches the application and gives a frame; the
    // dialog it opens a little later gives one through the window events.
    click("button");
    nextFrameShowsTheScreenLater("the click on the button");
    ASSERT_EQ(Xdo("search --sync --onlyvisible --name '^Details$' >/dev/null"), 0);
    EXPECT_NE(ReadText(demoOutput).find("clicked detailsButton"), std::string::npos);
    // Its picture is the screen 210 ms after the dialog was mapped, which a
    // busy machine may not have painted yet: only its coming is checked.
    EXPECT_TRUE(WaitUntil([&] { return FrameFiles() > afterPause + 1; }, std::chrono::seconds(20)))
        << "the dialog";
    frames = FrameFiles();
    Xdo("key Escape");
    ASSERT_TRUE(WaitUntil(
        [&] { return Xdo("search --onlyvisible --name '^Details$' >/dev/null 2>&1") != 0; },
        std::chrono::seconds(10)));

    // Two clicks 100 ms apart, on the label: one frame.
    click("label", " sleep 0.1 click 1");
    nextFrameShowsTheScreen("two clicks");
    const int afterClicks = frames;

    // The tray's stand-in window ends the recording; closing the program
    // saves the project (its file named by "-N") and exports the movie.
    const QPoint tray = WindowOrigin("^Vidlomar recording$");
    Xdo("mousemove " + std::to_string(tray.x() + 10) + " " + std::to_string(tray.y() + 10) +
        " click 1");
    ASSERT_EQ(Xdo("search --sync --onlyvisible --name ' - Rec$' windowactivate --sync"), 0);
    EXPECT_EQ(FrameFiles(), afterClicks);
    Xdo("key alt+F4");
    ASSERT_EQ(Xdo("search --sync --onlyvisible --name '^فيدلومار$' windowactivate --sync"), 0);
    Xdo("key Return");
    ASSERT_TRUE(WaitUntil([&] { return program.Exited(); }, std::chrono::seconds(60)));
    EXPECT_EQ(ReadText(result), std::string(4, '\0'));
    EXPECT_TRUE(fs::exists(home_ + "/Projects/Rec.vqp"));
    EXPECT_GT(fs::file_size(movie), 1000u);

    // "-X" builds the saved project again, its frames shown longer.
    const std::string project = home_ + "/Projects/Rec.vqp";
    TIniFile settings = LoadIniFile(project);
    settings.WriteInteger("Project", "FPS", kSecondsPerFrame * 5);
    SaveIniFile(project, settings);
    const std::string rebuiltMovie = folder_.File("RecAgain.swf");
    const std::string rebuiltResult = folder_.File("again.bin");
    TChild build({VIDLOMAR_PROGRAM, "-X", "Rec.vqp", rebuiltMovie, rebuiltResult}, display_);
    ASSERT_TRUE(WaitUntil([&] { return build.Exited(); }, std::chrono::seconds(60)));
    EXPECT_EQ(ReadText(rebuiltResult), std::string(4, '\0'));
    EXPECT_GT(fs::file_size(rebuiltMovie), 1000u);

    // Ruffle plays it: where the open menu covered the window, the movie
    // shows the menu of the first frame, then the window of the second.
    const QPoint menu = partAt("menu") - QPoint(kCaptureLeft, kCaptureTop);
    const std::vector<QPoint> points = MenuPoints(Frame(1), Frame(2), menu);
    ASSERT_FALSE(points.empty()) << "no place where the menu differs from the screen after it";
    constexpr int kFrameMs = kSecondsPerFrame * 1000;
    EXPECT_EQ(
        PlayInRuffle(rebuiltMovie, {{Frame(1), kFrameMs - 200}, {Frame(2), 2 * kFrameMs}}, points),
        0);
}

}  // namespace
}  // namespace vidlomar
