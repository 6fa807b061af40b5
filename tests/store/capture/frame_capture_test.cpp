/*
 * Records frames and keystroke images from a screen held in memory and checks what reaches the
 * frames table, the frame list, the thumbnails and the files. Recorder wires the parts together:
 * TFrameCapture pulls pixels from FakeScreen, rows and list items appear at once, and the files
 * follow from a writer's thread. Tests therefore call FlushKeystrokes or FinishRecording before
 * they read a file. A capture rectangle must be set before the first frame, and a keystroke image
 * belongs to the full frame before it. Expected pictures come from FakeScreen::Crop, taken before
 * the screen is painted again.
 */
#include "capture/frame_capture.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/capture_engine.h"
#include "framefiles/frame_file_names.h"
#include "framefiles/frame_files.h"
#include "framefiles/frame_picture_file.h"
#include "framefiles/thumbnail_file.h"
#include "frames/frames.h"
#include "fs/file_bytes.h"
#include "image/bmp_file.h"
#include "projectlist/recover_frames.h"
#include "store/fake_frame_list_view.h"
#include "store/fake_thumbnails.h"
#include "store/project_home.h"
#include "support/file_size_limit.h"
#include "support/patterned_bitmap.h"
#include "table/table_error.h"

namespace vidlomar {
namespace {

using testing::FakeListView;
using testing::FakeThumbnails;

// A screen in memory: the rectangle asked for is copied out of it, black
// where it lies outside.
class FakeScreen : public TScreenSource {
  public:
    // The pattern function gives values from 64 to 160. The tests paint with 0 to 9 and 255, so
    // painting over the pattern is sure to change the pixel.
    FakeScreen(int width, int height)
        : picture(testing::PatternedBitmap(width, height, 24,
                                           [](size_t i) { return 0x40 + (i * 7) % 97; })) {}
    void Grab(const TScreenRect& rect, TBitmap& into) override {
        if (fail)
            throw TScreenGrabError("the screen is gone");
        // The caller's bitmap is reused while its size and depth fit, so it may still hold the
        // previous picture. That is why it is blackened before the copy; pixels outside the screen
        // are skipped below and would otherwise keep old colours.
        if (into.Width != rect.widthPx || into.Height != rect.heightPx || into.BitsPerPixel != 24)
            into = TBitmap(rect.widthPx, rect.heightPx);
        std::fill(into.Pixels.begin(), into.Pixels.end(), uint8_t{0});
        for (int y = 0; y < rect.heightPx; ++y) {
            const int sy = rect.top + y;
            for (int x = 0; x < rect.widthPx; ++x) {
                const int sx = rect.left + x;
                if (sx >= 0 && sy >= 0 && sx < picture.Width && sy < picture.Height)
                    std::memcpy(into.Row(y) + x * 3, picture.Row(sy) + sx * 3, 3);
            }
        }
    }
    // With bandRows above 0, as an X server hands them: 32-bit rows (the
    // fourth byte not zero) in bands of that many rows, after a band that a
    // new start makes void when `restart` is set.
    void GrabRows(const TScreenRect& rect, TScreenRowSink& sink, TBitmap& scratch) override {
        if (bandRows <= 0)
            return TScreenSource::GrabRows(rect, sink, scratch);
        // Goes through Grab, so a banded screen fails in the same way when fail is set and has the
        // same black area outside its edges.
        const TBitmap crop = Crop(rect);
        const size_t stride = static_cast<size_t>(crop.Width) * 4;
        std::vector<uint8_t> rows(stride * crop.Height, 0xee);
        // Only three of the four bytes are written, which leaves 0xee in the fourth: a sink that
        // compared or stored that byte would give different files. The copy treats Pixels as one
        // run of three-byte pixels without gaps between rows.
        for (size_t i = 0; i < static_cast<size_t>(crop.Width) * crop.Height; ++i)
            std::memcpy(&rows[i * 4], &crop.Pixels[i * 3], 3);
        // One row of wrong colour is handed over and then made void by the second Start. A sink
        // that kept anything of it would record changes that never were on the screen.
        if (restart) {
            const std::vector<uint8_t> wrong(stride, 0x55);
            sink.Start();
            sink.Take(0, 1, TPixelRows{wrong.data(), stride, 4});
        }
        sink.Start();
        // The last band is cut to the rows that remain: nine rows in bands of four arrive as 4, 4
        // and 1.
        for (int y = 0; y < crop.Height; y += bandRows)
            sink.Take(y, std::min(bandRows, crop.Height - y),
                      TPixelRows{rows.data() + y * stride, stride, 4});
    }
    std::optional<TScreenRect> ScreenBounds() override {
        return TScreenRect{0, 0, picture.Width, picture.Height};
    }
    // Colours one pixel, given as blue, green, red.
    void Paint(int x, int y, uint8_t blue, uint8_t green, uint8_t red) {
        uint8_t* at = picture.Row(y) + x * 3;
        at[0] = blue;
        at[1] = green;
        at[2] = red;
    }
    // Returns the picture that a capture of rect should hold at this moment. It is a copy, so
    // painting the screen later does not alter it.
    TBitmap Crop(const TScreenRect& rect) {
        TBitmap out;
        Grab(rect, out);
        return out;
    }

    TBitmap picture;
    bool fail = false;
    int bandRows = 0;
    bool restart = false;
};

// A picture's size and pixels, to compare as bytes.
std::string ToString(const TBitmap& bitmap) {
    // The size is part of the string, so two pictures with the same bytes but another shape do not
    // compare equal.
    return std::to_string(bitmap.Width) + "x" + std::to_string(bitmap.Height) + ":" +
           std::string(bitmap.Pixels.begin(), bitmap.Pixels.end());
}

// Pixel (x, y) of a 24-bit picture as blue, green, red.
std::vector<uint8_t> PixelAt(const TBitmap& bitmap, int x, int y) {
    const uint8_t* at = bitmap.Row(y) + x * 3;
    return {at[0], at[1], at[2]};
}

// One recording's engine, frames table, frame files and capture, in a
// program folder of its own.
struct Recorder {
    explicit Recorder(int screenWidth = 64, int screenHeight = 48)
        : frames([n = 0]() mutable { return ++n; }),
          files(engine),
          screen(screenWidth, screenHeight),
          capture(engine, files, screen) {
        engine.StartNewProject();
        engine.ApplyNewRecordingDefaults(0);
        frames.Open();
        engine.Operations().SetFramesTable(&frames);
        // The engine now refers to list, which is destroyed before the engine because it is
        // declared after it. The destructor takes the listener out first, so the engine is not
        // left with a pointer to a dead object.
        engine.FrameListEvents().AddListener(&list);
        files.SetThumbnailImages(&thumbnails);
    }
    ~Recorder() { engine.FrameListEvents().RemoveListener(&list); }

    std::string File(int id, std::string_view ext) {
        return FrameFileName(engine.Folders().ProjectFolder(), id, ext);
    }
    bool Exists(int id, std::string_view ext) { return std::filesystem::exists(File(id, ext)); }
    // (FrameNumber, FrameID, SubFrameID) of every row, in frame order.
    std::vector<std::vector<int>> Rows() {
        // This changes the table's index and leaves the cursor at the end, so a test that needs a
        // current row afterwards has to locate it again.
        frames.SetIndexFieldNames(kByFrameNumberAndSubFrame);
        std::vector<std::vector<int>> rows;
        for (frames.First(); !frames.Eof(); frames.Next())
            rows.push_back({frames.Field(TFrameField::FrameNumber).AsInteger(),
                            frames.Field(TFrameField::FrameID).AsInteger(),
                            frames.Field(TFrameField::SubFrameID).AsInteger()});
        return rows;
    }
    // Reads every record of a frame's keystroke file. Each read moves offset past its record, and
    // the loop ends when no further record is found. The width must be that of the capture,
    // because the rows are stored over the full capture width and not just the changed part.
    std::vector<TKeystrokeRecord> Keystrokes(int id, int width) {
        const std::string bytes = ReadFileBytes(File(id, ".vqx"));
        const std::vector<uint8_t> data(bytes.begin(), bytes.end());
        std::vector<TKeystrokeRecord> records;
        size_t offset = 0;
        while (auto record = ReadKeystrokeRecord(data, offset, width))
            records.push_back(std::move(*record));
        return records;
    }

    // Members are built in this order and destroyed in reverse. The program folder exists before
    // the engine and outlives it, and capture, which works on engine, files and screen, goes
    // first.
    testing::ProjectHome home;
    TCaptureEngine engine;
    TFrames frames;
    TFrameFiles files;
    FakeThumbnails thumbnails;
    FakeListView list;
    FakeScreen screen;
    TFrameCapture capture;
};

TEST(FrameCaptureTest, AFullFrameGetsItsRowItsListItemAndItsFiles) {
    Recorder r;
    r.capture.SetCaptureRect(40, 30, 5, 10);  // width, height, top, left
    r.capture.SetMousePosition(15, 3);        // above the capture rectangle
    r.capture.CaptureFullFrame(2);
    // The row and the list item are there at once, the files after the flush.
    EXPECT_EQ(r.list.captions, std::vector<std::string>{"Frame 1"});
    ASSERT_TRUE(r.engine.Operations().LocateFrame(1));
    TFrames& f = r.frames;
    EXPECT_EQ(f.Field(TFrameField::Name).AsString(), "Frame 1");
    EXPECT_EQ(f.Field(TFrameField::FrameID).AsInteger(), 1);
    EXPECT_EQ(f.Field(TFrameField::SubFrameID).AsInteger(), 1);
    // The mouse is stored relative to the capture rectangle: 15 - 10 = 5 across and 3 - 5 = -2
    // down.
    EXPECT_EQ(f.Field(TFrameField::MouseX).AsInteger(), 5);
    EXPECT_EQ(f.Field(TFrameField::MouseY).AsInteger(), -2);  // clamped when saved
    EXPECT_FALSE(f.Field(TFrameField::Active).AsBoolean());
    EXPECT_TRUE(f.Field(TFrameField::AudioPause).AsBoolean());
    EXPECT_EQ(f.Field(TFrameField::Transition).AsString(), "Fade In & Out");
    EXPECT_EQ(f.Field(TFrameField::Sounds).AsInteger(), 2);
    EXPECT_TRUE(f.Field(TFrameField::MouseActive).AsBoolean());
    EXPECT_FALSE(f.Field(TFrameField::FullColor).AsBoolean());
    EXPECT_NE(f.Field(TFrameField::UniqueID).AsInteger(), 0);
    EXPECT_EQ(r.engine.Settings().Project().Frames, 1);
    EXPECT_EQ(r.engine.Capture().LastFrameId(), 1);
    EXPECT_EQ(r.engine.Capture().NextFrameNumber(), 2);
    EXPECT_EQ(r.capture.FrameCount(), 1);

    r.capture.FlushKeystrokes();
    // TScreenRect lists left, top, width and height, while SetCaptureRect takes width, height, top
    // and left. Both describe the same rectangle here.
    const TBitmap expected = r.screen.Crop({10, 5, 40, 30});
    EXPECT_EQ(ReadFramePictureFile(r.File(1, ".vqz")), expected);
    EXPECT_EQ(r.capture.LastPicture(), expected);
    const TBitmap thumbnail = LoadBmpFile(r.File(1, ".vqy"));
    EXPECT_EQ(thumbnail, MakeThumbnail(expected, TResampleFilter::Triangle));
    // The image handed to the thumbnail list must be the same as the one in the file, so the list
    // looks alike after the project is opened again.
    EXPECT_EQ(r.thumbnails.images, std::vector<TBitmap>{thumbnail});
    EXPECT_FALSE(r.Exists(1, ".vqx"));  // no keystroke images
}

TEST(FrameCaptureTest, AMovedCaptureCopiesFromItsNewPlaceAndIsRemembered) {
    Recorder r;
    r.capture.SetCaptureRect(20, 10, 0, 0);
    r.capture.MoveCapture(50, 40);  // partly off the 64 x 48 screen: black there
    r.capture.SetMousePosition(55, 41);
    r.capture.CaptureFullFrame(0);
    r.capture.FlushKeystrokes();
    EXPECT_EQ(r.engine.Capture().CapturePosX(), 50);
    EXPECT_EQ(r.engine.Capture().CapturePosY(), 40);
    EXPECT_EQ(r.capture.CaptureRect(), (TScreenRect{50, 40, 20, 10}));
    EXPECT_EQ(r.engine.Operations().FrameValueAsInteger(1, TFrameSelector::MouseX), 5);
    EXPECT_EQ(r.engine.Operations().FrameValueAsInteger(1, TFrameSelector::MouseY), 1);
    const TBitmap picture = ReadFramePictureFile(r.File(1, ".vqz"));
    EXPECT_EQ(picture, r.screen.Crop({50, 40, 20, 10}));
    // The last pixel of the capture lies at 50 + 19 = 69 and 40 + 9 = 49, outside the 64 x 48
    // screen in both directions. Of the 20 x 10 rectangle only 14 columns and 8 rows are on the
    // screen.
    EXPECT_EQ(PixelAt(picture, 19, 9), (std::vector<uint8_t>{0, 0, 0}));
}

struct KeystrokeCase {
    const char* name;
    // Pixels painted on the screen after the frame: x, y, blue, green, red.
    std::vector<std::array<int, 5>> paint;
    int records;
    TKeystrokeHeader header;  // of the record, when there is one (blockSize not compared)
};

TEST(FrameCaptureTest, KeystrokeImagesHoldTheChangedRows) {
    // The headers read: changed rows, region width, region height, block size, last row, first and
    // last changed column. For the pixels (3, 2) and (9, 5) that is 2 rows, 9 - 3 + 1 = 7 wide, 5
    // - 2 + 1 = 4 high, last row 5, columns 3 to 9. Rows 3 and 4 lie in the region but are not
    // counted as changed.
    const std::vector<KeystrokeCase> cases = {
        {"unchanged screen", {}, 0, {}},
        {"one-pixel caret in row 0", {{7, 0, 255, 255, 255}}, 1, {1, 1, 1, 0, 0, 7, 7}},
        {"rows 2 and 5", {{3, 2, 0, 0, 0}, {9, 5, 0, 0, 0}}, 1, {2, 7, 4, 0, 5, 3, 9}},
        {"a real pixel of the key colour", {{4, 1, 3, 2, 1}}, 1, {1, 1, 1, 0, 1, 4, 4}},
    };
    for (const KeystrokeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        r.capture.SetCaptureRect(16, 8, 0, 0);
        r.capture.CaptureFullFrame(1);
        for (const auto& [x, y, blue, green, red] : c.paint)
            r.screen.Paint(x, y, static_cast<uint8_t>(blue), static_cast<uint8_t>(green),
                           static_cast<uint8_t>(red));
        r.capture.CaptureKeystroke();
        // The count is already right before the flush; only the files have to wait for it.
        EXPECT_EQ(r.capture.KeystrokeCount(), c.records);
        r.capture.FlushKeystrokes();
        if (c.records == 0) {
            // Without a change there is neither a keystroke file nor a count file, so a reader has
            // to take missing files as no keystroke images.
            EXPECT_FALSE(r.Exists(1, ".vqx"));
            EXPECT_FALSE(r.Exists(1, ".vxq"));
            continue;
        }
        EXPECT_EQ(ReadKeystrokeCount(r.File(1, ".vxq")), c.records);
        const std::vector<TKeystrokeRecord> records = r.Keystrokes(1, 16);
        ASSERT_EQ(records.size(), 1u);
        TKeystrokeHeader header = records[0].header;
        // Cleared so that the headers can be compared as raw bytes against cases that give 0 for
        // this field.
        header.blockSize = 0;
        EXPECT_EQ(std::memcmp(&header, &c.header, sizeof header), 0)
            << header.rowCount << " " << header.regionWidth << " " << header.regionHeight << " "
            << header.lastRow << " " << header.minX << " " << header.maxX;
    }
}

TEST(FrameCaptureTest, AKeyColouredPixelIsStoredAsItsStandIn) {
    Recorder r;
    r.capture.SetCaptureRect(16, 8, 0, 0);
    r.capture.CaptureFullFrame(1);
    r.screen.Paint(4, 1, 3, 2, 1);  // red 1, green 2, blue 3
    r.capture.CaptureKeystroke();
    EXPECT_EQ(PixelAt(r.capture.LastPicture(), 4, 1), (std::vector<uint8_t>{4, 2, 1}));
    r.capture.FlushKeystrokes();
    const TKeystrokeRecord record = r.Keystrokes(1, 16).at(0);
    // A stored row starts with 4 bytes ahead of its pixels, and each pixel takes 3, so pixel 4 is
    // found at 4 + 12 = 16.
    const uint8_t* stored = record.rows.data() + 4 + 4 * 3;  // row 1, pixel 4
    EXPECT_EQ(std::vector<uint8_t>(stored, stored + 3), (std::vector<uint8_t>{4, 2, 1}));
    const uint8_t* unchanged = record.rows.data() + 4;  // pixel 0
    EXPECT_EQ(std::vector<uint8_t>(unchanged, unchanged + 3), (std::vector<uint8_t>{3, 2, 1}));
}

TEST(FrameCaptureTest, KeystrokeImagesBelongToTheFrameTheyFollow) {
    Recorder r;
    r.capture.SetCaptureRect(16, 8, 0, 0);
    r.screen.Paint(1, 1, 9, 9, 9);
    r.capture.CaptureKeystroke();  // before the first frame: belongs to none
    EXPECT_EQ(r.capture.KeystrokeCount(), 0);
    // The pixel painted before this call is simply part of the first frame's picture and yields no
    // keystroke image.
    r.capture.CaptureFullFrame(1);
    r.screen.Paint(2, 2, 9, 9, 9);
    r.capture.CaptureKeystroke();
    r.screen.Paint(3, 3, 9, 9, 9);
    r.capture.CaptureKeystroke();
    r.capture.CaptureFullFrame(1);  // ends frame 1
    // The count covers the current frame only; the two images taken so far went to frame 1 when
    // the new frame began.
    EXPECT_EQ(r.capture.KeystrokeCount(), 0);
    r.screen.Paint(4, 4, 9, 9, 9);
    r.capture.CaptureKeystroke();
    // Closes the last frame, whose keystroke image has no following full frame to end it.
    r.capture.FinishRecording();

    EXPECT_EQ(ReadKeystrokeCount(r.File(1, ".vxq")), 2);
    EXPECT_EQ(ReadKeystrokeCount(r.File(2, ".vxq")), 1);
    const std::vector<TKeystrokeRecord> first = r.Keystrokes(1, 16);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].header.lastRow, 2);
    EXPECT_EQ(first[1].header.lastRow, 3);
    EXPECT_EQ(r.Keystrokes(2, 16).at(0).header.lastRow, 4);
}

TEST(FrameCaptureTest, WideCapturesKeepWholeRows) {
    Recorder r(2200, 4);
    r.capture.SetCaptureRect(2100, 3, 0, 20);
    r.capture.CaptureFullFrame(1);
    // Taken before the next pixel is painted, so it shows the screen as the full frame saw it.
    const TBitmap frame = r.screen.Crop({20, 0, 2100, 3});
    r.screen.Paint(20 + 2050, 1, 0, 0, 0);
    r.capture.CaptureKeystroke();
    r.capture.FinishRecording();
    EXPECT_EQ(ReadFramePictureFile(r.File(1, ".vqz")), frame);
    const TKeystrokeRecord record = r.Keystrokes(1, 2100).at(0);  // rows of 2100 pixels
    // Columns are counted from the left edge of the capture: screen column 2070 less the left edge
    // of 20 is 2050.
    EXPECT_EQ(record.header.minX, 2050);
    EXPECT_EQ(record.header.maxX, 2050);
    // One row changed, and it is stored whole: 4 + 2100 * 3 = 6304 bytes, although a single pixel
    // differs.
    EXPECT_EQ(record.rows.size(), 4u + 2100 * 3);
}

// A source that hands its rows in bands, as the X server does, records what
// one that grabs whole pictures records: the same pictures, the same
// keystroke files, whatever the bands and the width.
TEST(FrameCaptureTest, RowsHandedInBandsRecordWhatWholePicturesRecord) {
    struct BandCase {
        const char* name;
        int bandRows;
        bool restart;
        int widthPx;
    };
    const BandCase cases[] = {
        {"one row a band", 1, false, 40},
        {"bands of three rows", 3, false, 40},
        {"one band", 100, false, 40},
        {"begun again", 4, true, 40},
        {"wider than 2001 pixels", 2, false, 2100},
    };
    // Full frames and keystroke images of a changing screen, a pixel of the
    // key colour and a pixel at each corner among the changes: the last
    // picture and the two frames' picture, keystroke and count files.
    const auto record = [](int widthPx, int bandRows, bool restart) {
        // The screen is larger than the capture on every side. The rectangle covers columns 2 to
        // widthPx + 1 and rows 1 to 9, so the pixels painted at (2, 1) and (widthPx + 1, 9) are
        // its first and last.
        Recorder r(widthPx + 4, 12);
        r.screen.bandRows = bandRows;
        r.screen.restart = restart;
        r.capture.SetCaptureRect(widthPx, 9, 1, 2);
        r.capture.CaptureFullFrame(1);
        r.screen.Paint(2, 1, 9, 9, 9);
        r.capture.CaptureKeystroke();
        r.screen.Paint(widthPx + 1, 9, 3, 2, 1);
        r.screen.Paint(5, 4, 3, 2, 1);
        r.capture.CaptureKeystroke();
        r.capture.CaptureKeystroke();  // nothing new
        r.screen.Paint(7, 7, 1, 1, 1);
        r.capture.CaptureFullFrame(1);
        r.screen.Paint(7, 7, 2, 2, 2);
        r.capture.CaptureKeystroke();
        // The list begins with the last picture, followed by picture, keystroke and count file of
        // frame 1 and the same three of frame 2. Indexes 3 and 6 are therefore the count files.
        std::vector<std::string> files = {ToString(r.capture.LastPicture())};
        r.capture.FinishRecording();
        for (int id = 1; id <= 2; ++id)
            for (const char* ext : {".vqz", ".vqx", ".vxq"})
                files.push_back(ReadFileBytes(r.File(id, ext)));
        return files;
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> whole = record(c.widthPx, 0, false);
        EXPECT_EQ(whole[3], "2\n");  // two keystroke images of frame 1
        EXPECT_EQ(whole[6], "1\n");
        const std::vector<std::string> banded = record(c.widthPx, c.bandRows, c.restart);
        ASSERT_EQ(banded.size(), whole.size());
        // Compared inside EXPECT_TRUE so that a mismatch names the file by its index instead of
        // printing its binary content.
        for (size_t i = 0; i < whole.size(); ++i)
            EXPECT_TRUE(banded[i] == whole[i]) << "file " << i;
    }
}

// Frames that differ from the one before in a few rows, in none, in all, a
// moved capture and a new recording of another size: each frame's files are
// those of its own picture.
TEST(FrameCaptureTest, SuccessiveFramesKeepTheirOwnPictureAndThumbnail) {
    Recorder r(120, 90);
    r.capture.SetCaptureRect(100, 80, 0, 0);
    std::vector<TBitmap> expected;
    // The expected picture is cut out right after the capture and before the next change to the
    // screen. The files may be written later, so a frame that shared its pixels with the next one
    // would not match.
    const auto capture = [&](const TScreenRect& rect) {
        r.capture.CaptureFullFrame(1);
        expected.push_back(r.screen.Crop(rect));
    };
    capture({0, 0, 100, 80});
    r.screen.Paint(50, 40, 1, 2, 3);
    capture({0, 0, 100, 80});
    capture({0, 0, 100, 80});
    // A diagonal line changes one pixel in each of the 80 captured rows, so no row can be carried
    // over from the frame before.
    for (int y = 0; y < 90; ++y)
        r.screen.Paint(y, y, 9, 9, 9);
    capture({0, 0, 100, 80});
    r.capture.MoveCapture(20, 10);
    capture({20, 10, 100, 80});
    r.capture.FinishRecording();
    // The new size is set only after FinishRecording has ended the first recording. Frame ids
    // still go on from there, so this picture becomes frame 6.
    r.capture.SetCaptureRect(60, 50, 3, 4);
    capture({4, 3, 60, 50});
    r.capture.FinishRecording();
    ASSERT_EQ(r.engine.Capture().LastFrameId(), 6);
    for (int id = 1; id <= 6; ++id) {
        const TBitmap& picture = expected[static_cast<size_t>(id - 1)];
        EXPECT_EQ(ReadFramePictureFile(r.File(id, ".vqz")), picture) << "frame " << id;
        EXPECT_EQ(LoadBmpFile(r.File(id, ".vqy")),
                  MakeThumbnail(picture, TResampleFilter::Triangle))
            << "frame " << id;
    }
}

TEST(FrameCaptureTest, FramesInsertedAfterTheCurrentFrameAreNumberedAtTheEnd) {
    Recorder r;
    // Frames 1, 2 (with an object) and 3 of an open project.
    for (const auto& [number, id, sub] :
         std::vector<std::array<int, 3>>{{1, 1, 1}, {2, 2, 1}, {2, 2, 2}, {3, 3, 1}}) {
        r.frames.Append();
        r.frames.Field(TFrameField::FrameNumber).SetInteger(number);
        r.frames.Field(TFrameField::FrameID).SetInteger(id);
        r.frames.Field(TFrameField::SubFrameID).SetInteger(sub);
        r.frames.Post();
    }
    // The engine's counters have to agree with the rows added by hand: with 3 as the last id, the
    // two new frames get ids 4 and 5.
    r.engine.Settings().Project().Frames = 3;
    r.engine.Settings().Project().Playbackstyle = "steel";
    r.engine.Capture().SetLastFrameId(3);
    r.engine.Capture().SetNextFrameNumber(4);
    r.engine.Capture().SetInsertAt(0);
    r.files.RebuildThumbnailList();
    // The current row decides where the new frames go, which is after frame 2 and its object.
    ASSERT_TRUE(r.engine.Operations().LocateFrame(2));

    r.capture.SetCaptureRect(16, 8, 0, 0);
    r.capture.CaptureFullFrame(1);
    r.capture.CaptureFullFrame(1);
    r.capture.FinishRecording();
    // The new frames take numbers 3 and 4 while their ids are 4 and 5. The old frame 3 keeps its
    // id and moves to number 5.
    EXPECT_EQ(r.Rows(), (std::vector<std::vector<int>>{
                            {1, 1, 1}, {2, 2, 1}, {2, 2, 2}, {3, 4, 1}, {4, 5, 1}, {5, 3, 1}}));
    EXPECT_EQ(r.list.captions,
              (std::vector<std::string>{"Frame 1", "Frame 2", "Frame 3", "Frame 4", "Frame 5"}));
    ASSERT_EQ(r.thumbnails.images.size(), 5u);
    // Thumbnails are in order of id, not of frame number: image 3 belongs to id 4, whose frame
    // number is 3.
    EXPECT_EQ(r.thumbnails.images[3], LoadBmpFile(r.File(4, ".vqy")));
    EXPECT_EQ(r.engine.Settings().Project().Frames, 5);
    EXPECT_EQ(r.engine.Settings().Project().Playbackstyle, "steel");  // not a new movie
}

TEST(FrameCaptureTest, ANarrowNewMovieGetsTheBlueController) {
    struct Case {
        int width;
        int insertAt;
        const char* style;
        const char* expected;
    };
    // Three things must come together for the change to blue: a width below 375, an insert
    // position of -1 and the steel style. Each of the last three cases breaks one of them and
    // keeps its style.
    for (const Case& c : std::vector<Case>{{374, -1, "steel", "blue"},
                                           {375, -1, "steel", "steel"},
                                           {374, -2, "steel", "steel"},
                                           {374, -1, "green", "green"}}) {
        SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.insertAt) + " " + c.style);
        Recorder r(400, 2);
        r.engine.Settings().Project().Playbackstyle = c.style;
        r.engine.Capture().SetInsertAt(c.insertAt);
        r.capture.SetCaptureRect(c.width, 2, 0, 0);
        r.capture.CaptureFullFrame(1);
        r.capture.FinishRecording();
        EXPECT_EQ(r.engine.Settings().Project().Playbackstyle, c.expected);
    }
}

TEST(FrameCaptureTest, FaultsAreTypedAndLeaveNothingBehind) {
    Recorder r;
    // No rectangle has been set yet, so there is nothing to capture.
    EXPECT_THROW(r.capture.CaptureFullFrame(1), TCaptureError);
    EXPECT_THROW(r.capture.SetCaptureRect(0, 8, 0, 0), TCaptureError);
    r.capture.SetCaptureRect(16, 8, 0, 0);
    r.screen.fail = true;
    // A failed grab must come before any bookkeeping: no row, no list item and no id used up. The
    // next capture that works is therefore frame 1.
    EXPECT_THROW(r.capture.CaptureFullFrame(1), TScreenGrabError);
    EXPECT_TRUE(r.Rows().empty());
    EXPECT_EQ(r.engine.Capture().LastFrameId(), 0);
    EXPECT_TRUE(r.list.captions.empty());
    r.screen.fail = false;
    r.capture.CaptureFullFrame(1);
    r.capture.FinishRecording();
    EXPECT_EQ(r.Rows(), (std::vector<std::vector<int>>{{1, 1, 1}}));

    // With a valid rectangle and a working screen, the missing frames table is the only thing left
    // to fail, and it has its own error type.
    r.engine.Operations().SetFramesTable(nullptr);
    r.capture.SetCaptureRect(16, 8, 0, 0);
    EXPECT_THROW(r.capture.CaptureFullFrame(1), TTableError);
}

using testing::FileSizeLimit;

TEST(FrameCaptureTest, AFullDiskLosesOnlyTheFramesThatFailedAndTellsOnce) {
    Recorder r;
    r.capture.SetCaptureRect(40, 30, 0, 0);
    r.capture.CaptureFullFrame(1);
    r.screen.Paint(1, 1, 9, 9, 9);
    r.capture.CaptureFullFrame(0);
    r.capture.FlushKeystrokes();
    {
        // No file may grow past 64 bytes while this object lives, which makes the writes fail as
        // on a full disk. The two frames before it were flushed, so their files are complete.
        const FileSizeLimit full(64);
        r.screen.Paint(2, 2, 9, 9, 9);
        // Frame 3 fails on the writer's thread; the failure is told by
        // whichever call comes next, frame 4 being dropped when queued first.
        std::vector<std::string> told;
        // Collects the report of a lost frame from whichever call throws it. The wrapper catches
        // only TCapturedFrameError; any other exception still ends the test.
        const auto call = [&](const std::function<void()>& work) {
            try {
                work();
            } catch (const TCapturedFrameError& error) {
                EXPECT_EQ(error.FrameId(), 3);
                EXPECT_EQ(error.Path(), r.File(3, ".vqy"));
                told.push_back(error.what());
            }
        };
        call([&] { r.capture.CaptureFullFrame(1); });
        call([&] { r.capture.CaptureFullFrame(1); });
        call([&] { r.capture.FlushKeystrokes(); });
        // By now the failure has been told, so this second flush must pass quietly; a repeat would
        // make the count below 2.
        call([&] { r.capture.FlushKeystrokes(); });
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(" 3"), std::string::npos) << told[0];
        // The rows, list items and thumbnails of the lost frames were added at capture time, so
        // they have to be taken out again when the write fails. Otherwise the project would name
        // frames without files.
        EXPECT_EQ(r.Rows(), (std::vector<std::vector<int>>{{1, 1, 1}, {2, 2, 1}}));
        EXPECT_EQ(r.list.captions, (std::vector<std::string>{"Frame 1", "Frame 2"}));
        EXPECT_EQ(r.thumbnails.images.size(), 2u);
        EXPECT_EQ(r.engine.Settings().Project().Frames, 2);
        EXPECT_EQ(r.capture.FrameCount(), 2);
        for (const std::string_view ext : {".vqz", ".vqy"}) {
            EXPECT_FALSE(r.Exists(3, ext));
            EXPECT_FALSE(r.Exists(4, ext));
        }
    }
    // With room again the recording goes on from frame 3.
    r.screen.Paint(3, 3, 9, 9, 9);
    // The id of the lost frame is free again, so this capture becomes frame 3 and the project has
    // no gap in its numbers.
    r.capture.CaptureFullFrame(1);
    r.capture.FinishRecording();
    const std::string project = r.engine.Folders().ProjectsFolder() + "Full.vqp";
    r.engine.ProjectFile().SaveProject(project, r.frames, TProjectFileMode::Replace);

    // The project is opened with a second engine and table, so the checks rest on the saved file
    // and not on what the recorder still holds in memory.
    TCaptureEngine opened;
    TFrames table;
    TFrameFiles files(opened);
    ASSERT_TRUE(opened.ProjectFile().LoadProject(project, table));
    opened.Operations().SetFramesTable(&table);
    EXPECT_EQ(opened.Settings().Project().Frames, 3);
    // The expected picture contains all three painted pixels, those of the lost frames included,
    // because they stayed on the screen.
    EXPECT_EQ(ReadFramePictureFile(files.FramePicturePath(3)), r.screen.Crop({0, 0, 40, 30}));
    EXPECT_EQ(ReadFramePictureFile(files.FramePicturePath(1)).Width, 40);
}

TEST(FrameCaptureTest, FramesOfAKilledRecordingAreRecovered) {
    testing::ProjectHome home;
    FakeScreen screen(32, 16);
    // The program folder is made before the fork, so parent and child work on the same files.
    // Memory is not shared: what the child paints on its screen never reaches the parent's copy.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // A recording of three frames, killed before it is finished or saved.
        TCaptureEngine engine;
        TFrames frames;
        frames.Open();
        engine.Operations().SetFramesTable(&frames);
        engine.Settings().Project().Folder = "12345";
        TFrameFiles files(engine);
        TFrameCapture capture(engine, files, screen);
        capture.SetCaptureRect(32, 16, 0, 0);
        for (int i = 0; i < 3; ++i) {
            screen.Paint(i, 0, 9, 9, 9);
            capture.CaptureFullFrame(1);
        }
        // Makes sure that the files of all three frames are written. SIGKILL cannot be caught, so
        // no destructor runs after it and nothing but these files is left of the recording.
        capture.FlushKeystrokes();
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Tells a child that was really killed from one that ended in some other way, for instance
    // through the _exit call.
    ASSERT_TRUE(WIFSIGNALED(status));

    // The project as it opens afterwards: its first frame only.
    TCaptureEngine engine;
    TFrames frames;
    frames.Open();
    engine.Operations().SetFramesTable(&frames);
    engine.Settings().Project().Folder = "12345";
    frames.Append();
    frames.Field(TFrameField::FrameNumber).SetInteger(1);
    frames.Field(TFrameField::FrameID).SetInteger(1);
    frames.Field(TFrameField::SubFrameID).SetInteger(1);
    frames.Post();
    // The table and the counters know of frame 1 only, while the folder holds files for ids 1 to
    // 3. Recovery has to find the two ids above the last known one.
    engine.Settings().Project().Frames = 1;
    engine.Capture().SetLastFrameId(1);
    EXPECT_EQ(RecoverFrames(engine), 2);
    EXPECT_EQ(engine.Settings().Project().Frames, 3);
    TFrameFiles files(engine);
    for (int n = 1; n <= 3; ++n) {
        // Repeats the child's painting step by step on the parent's own screen, so that after step
        // n it shows what frame n captured.
        screen.Paint(n - 1, 0, 9, 9, 9);
        EXPECT_EQ(ReadFramePictureFile(files.FramePicturePath(n)), screen.Crop({0, 0, 32, 16}));
    }
}

}  // namespace
}  // namespace vidlomar
