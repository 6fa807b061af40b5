/*
 * Checks TX11ScreenGrabber against private Xvfb servers whose screen content is known. A test
 * paints a Pattern() through TX11Painter, grabs a rectangle, and compares the result with Crop()
 * of the same picture; Difference() names the first wrong byte. The painter waits for the server
 * after each drawing, so a grab that follows sees the finished picture. The parameterised tests
 * repeat this on servers with and without certain extensions, while the later ones cover resizing,
 * the life of the shared memory segment, an unsupported depth and a comparison with ImageMagick.
 */
#include "x11/x11_screen_grabber.h"

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/patterned_bitmap.h"
#include "support/temp_folder.h"
#include "support/xvfb_server.h"
#include "x11_painter.h"

namespace vidlomar {
namespace {

using testing::TX11Painter;
using testing::XvfbServer;

// A screen-sized picture whose every byte differs from its neighbours', so a
// copy from the wrong place or in the wrong order shows.
TBitmap Pattern(int widthPx, int heightPx) {
    // The product is cut to 32 bits before the shift, so neighbouring indices give values far
    // apart: index 1 gives 324027 and index 2 gives 123767.
    return testing::PatternedBitmap(widthPx, heightPx, 24, [](size_t i) {
        return static_cast<uint32_t>(i * 2654435761u) >> 13;
    });
}

// What a grab of `rect` must give when the screen shows `screen`.
TBitmap Crop(const TBitmap& screen, const TScreenRect& rect) {
    // Pixels off the screen are never written, so the expected black there is what a new TBitmap
    // holds.
    TBitmap crop(rect.widthPx, rect.heightPx);
    for (int y = 0; y < rect.heightPx; ++y)
        for (int x = 0; x < rect.widthPx; ++x) {
            // For a rectangle at (-30, -20), pixel (30, 20) of the crop is the screen's (0, 0),
            // and what lies above or left of it stays black.
            const int sx = rect.left + x, sy = rect.top + y;
            if (sx >= 0 && sy >= 0 && sx < screen.Width && sy < screen.Height)
                std::copy_n(screen.Row(sy) + 3 * sx, 3, crop.Row(y) + 3 * x);
        }
    return crop;
}

// The first place where two pictures differ, for a readable failure.
std::string Difference(const TBitmap& got, const TBitmap& expected) {
    // The sizes must agree first, since the loops below use the size of `got` to read both
    // pictures.
    if (got.Width != expected.Width || got.Height != expected.Height)
        return "size " + std::to_string(got.Width) + "x" + std::to_string(got.Height);
    // x counts colour bytes, not pixels: x = 7 is byte 1, the green, of pixel 2.
    for (int y = 0; y < got.Height; ++y)
        for (int x = 0; x < got.Width * 3; ++x)
            if (got.Row(y)[x] != expected.Row(y)[x])
                return "byte " + std::to_string(x % 3) + " of pixel (" + std::to_string(x / 3) +
                       ", " + std::to_string(y) + ")";
    return "";
}

// One server setup: extra Xvfb arguments, and whether the grabber must then report that it uses
// shared memory.
struct TServerKind {
    const char* name;
    std::vector<std::string> arguments;
    bool sharedMemory;
};

// GoogleTest finds this by its name and prints the kind's name in failures, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const TServerKind& kind, std::ostream* out) {
    *out << kind.name;
}

const TServerKind kServerKinds[] = {
    {"SharedMemory", {}, true},
    {"PlainGetImage", {"-extension", "MIT-SHM"}, false},
    {"WithoutRandr", {"-extension", "RANDR"}, true},
};

class X11ScreenGrabber : public ::testing::TestWithParam<TServerKind> {
  protected:
    // A server of this kind whose screen shows Pattern().
    void Start(int widthPx, int heightPx) {
        // The server has to run before anyone connects, and the picture is painted before the
        // grabber exists, so every test starts from a finished screen.
        server_.emplace(widthPx, heightPx, GetParam().arguments);
        ASSERT_TRUE(server_->Running());
        painter_.emplace(server_->Display());
        screen_ = Pattern(widthPx, heightPx);
        painter_->Put(screen_, 0, 0);
        grabber_.emplace(server_->Display());
        ASSERT_EQ(grabber_->UsesSharedMemory(), GetParam().sharedMemory);
    }

    // Optional, so that Start() can make them with the sizes of the test and a test can drop them
    // one at a time. Declared in this order, the grabber and the painter close their connections
    // before the server ends.
    std::optional<XvfbServer> server_;
    std::optional<TX11Painter> painter_;
    std::optional<TX11ScreenGrabber> grabber_;
    TBitmap screen_;
};

TEST_P(X11ScreenGrabber, FilledColoursComeBackAsBlueGreenRed) {
    Start(320, 200);
    painter_->Fill({10, 20, 30, 40}, 0xff0000);
    painter_->Fill({40, 20, 30, 40}, 0x00ff00);
    painter_->Fill({70, 20, 30, 40}, 0x0000ff);
    painter_->Fill({100, 20, 30, 40}, 0x123456);
    // Left without a size: Grab() has to give it the size and depth checked below.
    TBitmap grab;
    grabber_->Grab({10, 20, 120, 40}, grab);
    ASSERT_EQ(grab.Width, 120);
    ASSERT_EQ(grab.Height, 40);
    ASSERT_EQ(grab.BitsPerPixel, 24);
    // Bytes in memory run blue, green, red, so 0x123456 comes back as 56, 34, 12. The four fills
    // are 30 pixels wide, side by side from the grab's left edge, so x / 30 picks the colour: 0 to
    // 29 is the red one, 90 to 119 the last.
    const uint8_t expected[4][3] = {{0, 0, 0xff}, {0, 0xff, 0}, {0xff, 0, 0}, {0x56, 0x34, 0x12}};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_TRUE(std::equal(grab.Row(y) + 3 * x, grab.Row(y) + 3 * x + 3, expected[x / 30]))
                << "pixel " << x << ", " << y;
}

// Rectangles of a 320 x 200 screen, on it and partly or wholly off it.
const TScreenRect kClippedCases[] = {
    {17, 9, 101, 57},      // inside
    {0, 0, 320, 200},      // the whole screen
    {220, 150, 100, 50},   // at the bottom-right corner, within
    {0, 199, 320, 1},      // the last row
    {319, 0, 1, 200},      // the last column
    {-30, -20, 100, 60},   // over the top-left corner
    {250, 170, 100, 60},   // over the bottom-right corner
    {-5, 50, 330, 10},     // wider than the screen
    {-40, -40, 400, 280},  // around the whole screen
    {320, 0, 50, 50},      // just right of the screen
    {-100, -100, 60, 60},  // wholly above and left of it
    {10, 10, 0, 0},        // empty
};

TEST_P(X11ScreenGrabber, RectanglesAreClippedToTheScreenAndBlackOutside) {
    Start(320, 200);
    for (const TScreenRect& rect : kClippedCases) {
        // A bitmap of the right size is filled as it is: stale bytes must not show.
        TBitmap grab(rect.widthPx, rect.heightPx);
        std::fill(grab.Pixels.begin(), grab.Pixels.end(), uint8_t{0xab});
        grabber_->Grab(rect, grab);
        EXPECT_EQ(Difference(grab, Crop(screen_, rect)), "")
            << rect.left << ", " << rect.top << ", " << rect.widthPx << " x " << rect.heightPx;
    }
}

TEST_P(X11ScreenGrabber, RectanglesWiderThanTwoThousandPixels) {
    Start(2600, 300);
    TBitmap grab;
    for (const TScreenRect& rect : {TScreenRect{50, 10, 2500, 280}, TScreenRect{0, 0, 2600, 300}}) {
        // The same bitmap serves both rectangles, so it must be resized from 2500 x 280 to 2600 x
        // 300 on the second grab; Difference() would report a size left over.
        grabber_->Grab(rect, grab);
        EXPECT_EQ(Difference(grab, Crop(screen_, rect)), "") << rect.widthPx;
    }
}

// Puts the rows a grab hands into a picture, and checks that they come in
// bands from the top, whole rows of the rectangle, after a start.
class TRowsPicture final : public TScreenRowSink {
  public:
    explicit TRowsPicture(const TScreenRect& rect) : picture(rect.widthPx, rect.heightPx) {}
    void Start() override {
        // A start makes the rows count from the top again, so a grab that begins anew may hand
        // over all its rows a second time.
        nextRow = 0;
        ++starts;
    }
    void Take(int firstRow, int count, const TPixelRows& rows) override {
        ASSERT_GT(starts, 0);
        // Each band must begin where the last one ended: after rows 0 to 49 the next has to start
        // at 50. A gap, an overlap or a repeated band fails here.
        ASSERT_EQ(firstRow, nextRow);
        ASSERT_LE(firstRow + count, picture.Height);
        ASSERT_TRUE(rows.bytesPerPixel == 3 || rows.bytesPerPixel == 4);
        // Four bytes per pixel is the layout of the server's image, three that of a TBitmap. Once
        // set the flag stays set, so one band in the server's layout is enough.
        serverRows |= rows.bytesPerPixel == 4;
        // The first three bytes of a pixel are blue, green and red in both layouts; a fourth is
        // skipped by the step to the next pixel.
        for (int y = 0; y < count; ++y)
            for (int x = 0; x < picture.Width; ++x)
                std::copy_n(rows.Row(y) + x * rows.bytesPerPixel, 3,
                            picture.Row(firstRow + y) + 3 * x);
        nextRow += count;
    }

    TBitmap picture;
    int nextRow = 0;
    int starts = 0;
    bool serverRows = false;  // handed as the server gave them
};

TEST_P(X11ScreenGrabber, RowsAreHandedInBandsAsTheyAreGrabbed) {
    Start(2200, 200);
    // The small screen's cases at its bottom-right, and rectangles wider than 2001 pixels.
    std::vector<TScreenRect> cases = {{0, 0, 2200, 200}, {50, 10, 2100, 190}, {-10, 0, 2150, 30}};
    for (TScreenRect rect : kClippedCases) {
        // Moves the case by 1880, so it lies to the right edge of this screen as it did to the
        // small one's: left 220 with width 100 becomes 2100 and still ends exactly at the edge.
        // Cases that hung over the left edge no longer do, which is why one with left -10 is in
        // the list above.
        rect.left += 2200 - 320;
        cases.push_back(rect);
    }
    // Shared by all the cases, so bytes left in it by an earlier rectangle must not show up in a
    // later one.
    TBitmap scratch;
    for (const TScreenRect& rect : cases) {
        SCOPED_TRACE(std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " +
                     std::to_string(rect.widthPx) + " x " + std::to_string(rect.heightPx));
        TRowsPicture rows(rect);
        grabber_->GrabRows(rect, rows, scratch);
        // With the check in Take() that bands follow each other, this proves that every row came.
        // An empty rectangle must end at 0.
        EXPECT_EQ(rows.nextRow, rect.heightPx);
        EXPECT_EQ(Difference(rows.picture, Crop(screen_, rect)), "");
        // Only a rectangle wholly on the screen comes without a picture between.
        const bool onScreen = rect.left >= 0 && rect.top >= 0 && rect.widthPx > 0 &&
                              rect.heightPx > 0 && rect.left + rect.widthPx <= 2200 &&
                              rect.top + rect.heightPx <= 200;
        EXPECT_EQ(rows.serverRows, onScreen);
    }
}

TEST_P(X11ScreenGrabber, AGoneServerIsAGrabErrorEveryTime) {
    Start(160, 120);
    TBitmap grab;
    // A grab that works first shows that the errors below come from the loss of the server.
    grabber_->Grab({0, 0, 160, 120}, grab);
    // The painter goes first, so that its connection is closed while the server still runs.
    painter_.reset();
    server_.reset();
    EXPECT_THROW(grabber_->Grab({0, 0, 160, 120}, grab), TScreenGrabError);
    // The failed grab before must not leave a state in which the next one crashes or seems to
    // succeed.
    EXPECT_THROW(grabber_->Grab({0, 0, 160, 120}, grab), TScreenGrabError);
    TRowsPicture rows({0, 0, 160, 120});
    EXPECT_THROW(grabber_->GrabRows({0, 0, 160, 120}, rows, grab), TScreenGrabError);
    // The bounds have a way to say "unknown", so here a lost server is an empty result and not an
    // exception.
    EXPECT_EQ(grabber_->ScreenBounds(), std::nullopt);
}

// GoogleTest builds the test names from these, so a kind's name must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Servers, X11ScreenGrabber, ::testing::ValuesIn(kServerKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(X11ScreenGrabberResize, FollowsTheScreenSizeAndClipsToIt) {
    XvfbServer server(640, 480);
    ASSERT_TRUE(server.Running());
    TX11Painter painter(server.Display());
    TX11ScreenGrabber grabber(server.Display());
    EXPECT_EQ(grabber.ScreenBounds(), (TScreenRect{0, 0, 640, 480}));
    // Chosen to be cut differently at each size: 100 x 100 of it is visible at 400 x 300, all of
    // it at 640 x 480, and 20 x 40 at 320 x 240.
    const TScreenRect rect{300, 200, 200, 200};
    TBitmap grab;
    // One grabber lives through all the sizes, smaller, larger and smaller again, so it must not
    // hold on to the bounds it saw when it was made.
    for (const auto& [widthPx, heightPx] : {std::pair{400, 300}, {640, 480}, {320, 240}}) {
        ASSERT_TRUE(painter.ResizeScreen(widthPx, heightPx));
        const TBitmap screen = Pattern(widthPx, heightPx);
        // Painted again after each resize, since the expected picture is made for the new size.
        painter.Put(screen, 0, 0);
        EXPECT_EQ(grabber.ScreenBounds(), (TScreenRect{0, 0, widthPx, heightPx}));
        grabber.Grab(rect, grab);
        EXPECT_EQ(Difference(grab, Crop(screen, rect)), "") << widthPx << " x " << heightPx;
        TRowsPicture rows(rect);
        grabber.GrabRows(rect, rows, grab);
        EXPECT_EQ(Difference(rows.picture, Crop(screen, rect)), "") << widthPx << " x " << heightPx;
    }
}

// The segments this process made that still exist (/proc/sysvipc/shm: key,
// shmid, perms, size, cpid, ...).
int SegmentsOfThisProcess() {
    std::ifstream list("/proc/sysvipc/shm");
    std::string line;
    // The first line holds the column headings.
    std::getline(list, line);
    int count = 0;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        long key = 0, id = 0, perms = 0, cpid = 0;
        unsigned long size = 0;
        fields >> key >> id >> perms >> size >> cpid;
        // Adds one when the creator is this process. The fields before it are read only to reach
        // the fifth column.
        count += cpid == ::getpid();
    }
    return count;
}

TEST(X11ScreenGrabberSharedMemory, OneSegmentMadeAgainOnlyWhenTheRectangleGrowsAndGoneAfter) {
    XvfbServer server(640, 480);
    ASSERT_TRUE(server.Running());
    TX11Painter painter(server.Display());
    const TBitmap screen = Pattern(640, 480);
    painter.Put(screen, 0, 0);
    // Counted before the grabber exists, so segments this process may already have do not disturb
    // the checks.
    const int before = SegmentsOfThisProcess();
    {
        TX11ScreenGrabber grabber(server.Display());
        ASSERT_TRUE(grabber.UsesSharedMemory());
        // Shared memory is available but nothing is set aside until the first grab tells how much
        // is needed.
        EXPECT_EQ(grabber.SharedMemoryBytes(), 0u);
        TBitmap grab;
        // The segment only grows. The first grab needs 100 * 50 * 4 = 20000 bytes; the second
        // would need 8000 and fits. The third needs 240000, so a larger one is made. Of the last
        // rectangle only 40 x 80 pixels are on the screen, 12800 bytes, so the segment stays.
        const struct {
            TScreenRect rect;
            size_t segmentBytes;
        } steps[] = {
            {{10, 10, 100, 50}, 100 * 50 * 4},
            {{20, 30, 50, 40}, 100 * 50 * 4},       // smaller: the same segment
            {{0, 0, 300, 200}, 300 * 200 * 4},      // larger: made again
            {{600, 400, 300, 200}, 300 * 200 * 4},  // only its visible part counts
        };
        for (const auto& step : steps) {
            grabber.Grab(step.rect, grab);
            EXPECT_EQ(Difference(grab, Crop(screen, step.rect)), "") << step.rect.widthPx;
            EXPECT_EQ(grabber.SharedMemoryBytes(), step.segmentBytes) << step.rect.widthPx;
            // Exactly one more than before, also right after the larger segment was made: the one
            // it replaced must be gone by then.
            EXPECT_EQ(SegmentsOfThisProcess(), before + 1);
        }
    }
    // Our side detached at once; the server's detach follows its next request.
    painter.Sync();
    // A removed segment stays listed until its last user detaches, and the server does that in its
    // own time. Each Sync() is a round trip that gives it a request to handle; the deadline keeps
    // a leaked segment from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (SegmentsOfThisProcess() != before && std::chrono::steady_clock::now() < deadline)
        painter.Sync();
    EXPECT_EQ(SegmentsOfThisProcess(), before);
}

TEST(X11ScreenGrabberFormat, AScreenOfAnotherDepthIsRefusedByName) {
    // The extra arguments give the screen a depth of 16, where the grabber's pictures have 24 bits
    // per pixel.
    XvfbServer server(320, 200, {"-screen", "0", "320x200x16"});
    ASSERT_TRUE(server.Running());
    try {
        TX11ScreenGrabber grabber(server.Display());
        ADD_FAILURE() << "a 16-bit screen was taken";
    } catch (const TX11Error& error) {
        // The message has to name the format it met, so that a user's report tells why the screen
        // was refused.
        EXPECT_NE(std::string(error.what()).find("depth 16, 16 bits per pixel"), std::string::npos)
            << error.what();
    }
}

// What an outside tool reads from the screen: ImageMagick's import, cropped.
std::optional<TBitmap> ImportedRect(const std::string& display, const TScreenRect& rect,
                                    const std::string& path) {
    // For the rectangle used below the crop reads 523x411+37+61. The "rgb:" format is bare pixel
    // bytes without a header, which is why the size must be known to read it back.
    const std::string command = "import -display " + display + " -window root -crop " +
                                std::to_string(rect.widthPx) + "x" + std::to_string(rect.heightPx) +
                                "+" + std::to_string(rect.left) + "+" + std::to_string(rect.top) +
                                " +repage -depth 8 'rgb:" + path + "'";
    if (std::system(command.c_str()) != 0)
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    TBitmap bitmap(rect.widthPx, rect.heightPx);
    std::vector<char> rgb(bitmap.Pixels.size());
    // A file shorter than the picture counts as a failed import, not as a partly filled bitmap.
    if (!file.read(rgb.data(), static_cast<std::streamsize>(rgb.size())))
        return std::nullopt;
    // The file holds red, green, blue and a TBitmap blue, green, red, so the outer two bytes
    // change places. Walking straight through works because the rows follow each other without
    // padding.
    for (size_t i = 0; i < rgb.size(); i += 3) {
        bitmap.Pixels[i] = static_cast<uint8_t>(rgb[i + 2]);
        bitmap.Pixels[i + 1] = static_cast<uint8_t>(rgb[i + 1]);
        bitmap.Pixels[i + 2] = static_cast<uint8_t>(rgb[i]);
    }
    return bitmap;
}

TEST(X11ScreenGrabberPeer, GrabsWhatImportSees) {
    // Asked of the shell first, so a machine without the tool skips the test instead of failing
    // it.
    if (std::system("command -v import >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick's import is not installed";
    XvfbServer server(800, 600);
    ASSERT_TRUE(server.Running());
    TX11Painter painter(server.Display());
    painter.Put(Pattern(800, 600), 0, 0);
    // Painted over the pattern and wholly inside the grabbed rectangle, so the comparison covers
    // both a flat colour and changing bytes.
    painter.Fill({100, 100, 200, 80}, 0x3366cc);
    TX11ScreenGrabber grabber(server.Display());
    testing::TempFolder folder;
    // Wholly on the screen, ending at 560 and 472, so import and the grabber need not agree on
    // what lies outside it.
    const TScreenRect rect{37, 61, 523, 411};
    const std::optional<TBitmap> imported =
        ImportedRect(server.Display(), rect, folder.File("root.rgb"));
    ASSERT_TRUE(imported);
    TBitmap grab;
    grabber.Grab(rect, grab);
    // The expected picture comes from another program, so a mistake that the painter and Crop()
    // had in common would show here.
    EXPECT_EQ(Difference(grab, *imported), "");
}

}  // namespace
}  // namespace vidlomar
