/*
 * Exercises the files kept beside the frame table: pictures, thumbnails, keystroke records and
 * encoded caches. Table rows supply the frame numbers and ids, TFrameFiles turns them into files
 * in the project folder, and fakes for the thumbnails, captions, messages and questions record
 * what the user would see. File names go by FrameID and not by frame number, so many tests give
 * the two different values. Some calls depend on earlier ones: encoding a changed region or
 * reading keystroke images builds on the picture encoded before.
 */
#include "framefiles/frame_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/capture_engine.h"
#include "errors.h"
#include "framefiles/frame_file_names.h"
#include "framefiles/frame_picture_file.h"
#include "framefiles/thumbnail_file.h"
#include "frames/frames.h"
#include "fs/file_bytes.h"
#include "image/bmp_file.h"
#include "store/fake_frame_list_view.h"
#include "store/fake_thumbnails.h"
#include "store/project_home.h"
#include "support/patterned_bitmap.h"

namespace vidlomar {
namespace {

using testing::FakeListView;
using testing::FakeThumbnails;

class FakeMessages : public TMessageSink {
  public:
    void ShowMessage(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// Gives the answer set beforehand and keeps each heading, so a test can tell "not asked" from
// "asked and refused".
class FakeConfirmation : public TConfirmation {
  public:
    bool Confirm(const TQuestion& question) override {
        asked.push_back(question.heading);
        return answer;
    }
    bool answer = true;
    std::vector<std::string> asked;
};

// The formula yields five values 40 apart, the same for three indices in a row: 0, 40, 80, 120 and
// 160 for seed 0. Another seed shifts them all, which makes pictures that can be told apart.
TBitmap Screen(int width = 40, int height = 30, uint8_t seed = 0) {
    return testing::PatternedBitmap(width, height, 24,
                                    [seed](size_t i) { return seed + (i / 3) % 5 * 40; });
}

struct FrameRow {
    int frameNumber, frameId, subFrameId, mouseX, mouseY;
};

class FrameFilesTest : public ::testing::Test {
  protected:
    // Connects the table, the caption list and the fakes before a test body runs; the frame table
    // itself starts empty.
    FrameFilesTest() : frames([n = 0]() mutable { return ++n; }), files(engine) {
        engine.StartNewProject();
        frames.Open();
        engine.Operations().SetFramesTable(&frames);
        engine.FrameListEvents().AddListener(&list);
        files.SetThumbnailImages(&thumbnails);
        files.SetMessageSink(&messages);
        files.SetConfirmation(&confirmation);
    }

    void AddRows(const std::vector<FrameRow>& rows) {
        for (const FrameRow& r : rows) {
            frames.Append();
            frames.Field(TFrameField::FrameNumber).SetInteger(r.frameNumber);
            frames.Field(TFrameField::FrameID).SetInteger(r.frameId);
            frames.Field(TFrameField::SubFrameID).SetInteger(r.subFrameId);
            frames.Field(TFrameField::MouseX).SetInteger(r.mouseX);
            frames.Field(TFrameField::MouseY).SetInteger(r.mouseY);
            frames.Post();
            // Only a row with SubFrameID 1 is a frame, so object rows do not raise the project's
            // count. The count is the highest frame number seen.
            if (r.subFrameId == 1)
                engine.Settings().Project().Frames =
                    std::max(engine.Settings().Project().Frames, r.frameNumber);
        }
    }
    std::string Folder() { return engine.Folders().ProjectFolder(); }
    // Takes a file id, which is the FrameID and not the frame number.
    std::string File(int id, std::string_view ext) { return FrameFileName(Folder(), id, ext); }
    bool Exists(int id, std::string_view ext) { return std::filesystem::exists(File(id, ext)); }

    testing::ProjectHome home;
    TCaptureEngine engine;
    TFrames frames;
    TFrameFiles files;
    FakeThumbnails thumbnails;
    FakeListView list;
    FakeMessages messages;
    FakeConfirmation confirmation;
};

TEST_F(FrameFilesTest, FrameNumbersMapToFileNumbers) {
    // Frame 1 with an object, frame 2 (id 9); three rows in all.
    AddRows({{1, 7, 1, 0, 0}, {1, 7, 2, 0, 0}, {2, 9, 1, 0, 0}});
    // A frame number with a row maps to that row's FrameID, so frame 2 uses file 9. A number
    // without one stands for itself. Rows must not be mistaken for frames: the table has three
    // rows but only two frames.
    const std::vector<std::pair<int, int>> cases = {
        {1, 7},     {2, 9}, {3, 3},  // no frame 3
        {4, 4},                      // more than the rows of the table
        {100, 100},
    };
    for (const auto& [frameNumber, fileNumber] : cases) {
        SCOPED_TRACE(frameNumber);
        EXPECT_EQ(files.KeystrokePath(frameNumber), File(fileNumber, ".vqx"));
        EXPECT_EQ(files.FramePicturePath(frameNumber), File(fileNumber, ".vqz"));
    }
    // FileName takes the id as it is: 2 stays 2, although frame 2 has file 9.
    EXPECT_EQ(files.FileName(2, kThumbnailExt), File(2, ".vqy"));
}

TEST_F(FrameFilesTest, LoadFramePictureGivesThePointerPath) {
    AddRows({{1, 1, 1, 10, 20}, {2, 2, 1, 30, 40}});
    const TBitmap screen = Screen();
    WriteFramePictureFile(File(1, ".vqz"), screen);
    WriteFramePictureFile(File(2, ".vqz"), screen);
    TBitmap image;
    // The path runs from the previous frame's pointer position to this frame's own. Frame 1 has no
    // predecessor, so its path starts and ends at 10,20.
    EXPECT_EQ(files.LoadFramePicture(1, image), (TPointerPath{10, 20, 10, 20}));
    EXPECT_EQ(image, screen);
    EXPECT_EQ(files.LoadFramePicture(2, image), (TPointerPath{10, 20, 30, 40}));
    ASSERT_TRUE(files.FramePictureSize(2));
    EXPECT_EQ(files.FramePictureSize(2)->Width, 40);
    EXPECT_EQ(engine.FramePictureSize(2)->Height, 30);  // through the engine

    // Loading a picture that does not exist throws, while asking for its size just returns
    // nothing.
    EXPECT_THROW(files.LoadFramePicture(3, image), TFileError);
    EXPECT_FALSE(files.FramePictureSize(3));
}

TEST_F(FrameFilesTest, EncodedPicturesCarryTheirGeometryAndRoundTripThroughTheCache) {
    AddRows({{1, 1, 1, 0, 0}, {2, 2, 1, 0, 0}});
    WriteFramePictureFile(File(1, ".vqz"), Screen(40, 30));
    TBitmap second = Screen(40, 30);
    // Recolours one pixel, column 5 of row 12, at three bytes per pixel. The changed region
    // expected below is that pixel alone.
    std::fill_n(second.Row(12) + 3 * 5, 3, uint8_t{160});  // another colour of the palette
    WriteFramePictureFile(File(2, ".vqz"), second);

    const TEncodedPicture jpeg = files.EncodeFramePicture(1, TPictureEncoding::Jpeg);
    ASSERT_GE(jpeg.stream.size(), 2u);
    // A JPEG stream opens with the bytes FF D8, its start-of-image marker.
    EXPECT_EQ(jpeg.stream[0], 0xFF);
    EXPECT_EQ(jpeg.stream[1], 0xD8);
    EXPECT_EQ(jpeg.region, (TGfxRect{0, 0, 39, 29}));

    const TEncodedPicture full = files.EncodeFramePicture(1, TPictureEncoding::NewPalette);
    // Rows are padded: 40 pixels take a row width of 64, and the single pixel of the delta below
    // takes 32.
    EXPECT_EQ(full.rowWidth, 64);
    EXPECT_EQ(full.width, 40);
    EXPECT_EQ(full.height, 30);

    // Must follow the encoding of frame 1, the picture this one is compared with. Region edges are
    // inclusive, so 5 to 5 is a width of 1.
    const TEncodedPicture delta = files.EncodeFramePicture(2, TPictureEncoding::ChangedRegion);
    EXPECT_EQ(delta.region, (TGfxRect{5, 12, 5, 12}));
    EXPECT_EQ(delta.width, 1);
    EXPECT_EQ(delta.rowWidth, 32);

    files.SaveCache(delta, 2);
    EXPECT_TRUE(Exists(2, ".vqq"));
    TEncodedPicture expected = delta;
    // The cache trailer has no place for fallBack, so a loaded picture has it false whatever was
    // saved.
    expected.fallBack = false;
    EXPECT_EQ(files.LoadCache(2), expected);
    EXPECT_THROW(files.EncodeFramePicture(3, TPictureEncoding::Jpeg), TFileError);
}

TEST_F(FrameFilesTest, KeystrokeImagesAreReadInTurn) {
    AddRows({{1, 1, 1, 0, 0}});
    TBitmap last = Screen();
    WriteFramePictureFile(File(1, ".vqz"), last);
    TKeystrokeStream stream;
    TBitmap grab = last;
    grab.Row(0)[0] = 0xEE;
    // Appending also brings `last` up to date with the grab. Without that, the second record would
    // again include the pixel at 0,0, which still differs from the saved picture.
    ASSERT_TRUE(AppendKeystrokeRecord(last, grab, stream));
    grab.Row(3)[3 * 7] = 0x11;
    grab.Row(5)[3 * 9] = 0x11;
    ASSERT_TRUE(AppendKeystrokeRecord(last, grab, stream));
    files.WriteKeystrokes(1, stream);
    EXPECT_EQ(files.KeystrokeImageCount(1), 2);

    files.EncodeFramePicture(1, TPictureEncoding::NewPalette);  // the kept image
    const auto first = files.NextKeystrokeImage(1);
    const auto second = files.NextKeystrokeImage(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->region, (TGfxRect{0, 0, 0, 0}));
    // The box around the changed pixels 7,3 and 9,5, edges included: 9 - 7 + 1 = 3 wide and 5 - 3
    // + 1 = 3 high.
    EXPECT_EQ(second->region, (TGfxRect{7, 3, 9, 5}));
    EXPECT_EQ(second->width, 3);
    EXPECT_EQ(second->height, 3);
    // Running out of records is the normal end: no image and no message, unlike a corrupt file.
    EXPECT_FALSE(files.NextKeystrokeImage(1));
    EXPECT_TRUE(messages.texts.empty());

    // Reading goes on from where the last call stopped, so it takes a restart to get the first
    // image again.
    files.RestartKeystrokeImages();
    EXPECT_TRUE(files.NextKeystrokeImage(1));
}

TEST_F(FrameFilesTest, RecordsWithoutCountFileAreNoKeystrokeImages) {
    AddRows({{1, 1, 1, 0, 0}});
    std::ofstream(File(1, ".vqx"), std::ios::binary) << "some records";
    ASSERT_TRUE(Exists(1, ".vqx"));
    // The number of images is taken from the separate ".vxq" file, so records without one count as
    // none.
    EXPECT_EQ(files.KeystrokeImageCount(1), 0);
}

TEST_F(FrameFilesTest, CorruptKeystrokeFileYieldsNoImageAndAMessage) {
    AddRows({{1, 1, 1, 0, 0}});
    WriteFramePictureFile(File(1, ".vqz"), Screen());
    // Encodes the frame's picture first, as in the test that reads good records, so the corrupt
    // data is the only difference.
    files.EncodeFramePicture(1, TPictureEncoding::NewPalette);
    TKeystrokeStream stream;
    stream.bytes = std::vector<uint8_t>(40, 0x7F);  // a header whose block runs past the end
    stream.count = 1;
    files.WriteKeystrokes(1, stream);

    EXPECT_FALSE(files.NextKeystrokeImage(1));
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Error: Corrupt file " + File(1, ".vqx") +
                                                       " may be deleted"});
    // The second call again gives no image but adds no message, so a caller that keeps asking does
    // not flood the user.
    EXPECT_FALSE(files.NextKeystrokeImage(1));  // once per reading
    EXPECT_EQ(messages.texts.size(), 1u);
}

TEST_F(FrameFilesTest, RemoveKeystrokesAsksAndReports) {
    AddRows({{1, 1, 1, 0, 0}});
    // The first text says that this frame has no keystrokes, the second that they were removed
    // successfully.
    const std::string none = "ليس هناك ضربات رئيسية على هذا الإطار";
    const std::string done = "تم إزالة الضربات الرئيسية بكل نجــاح";
    struct Case {
        const char* name;
        bool records, count, answer;
        std::vector<std::string> messages;
        bool recordsLeft;
    };
    // The question is asked only if the records file exists; without it the user just gets the
    // first text. With records but no count file, the answer still removes the records, but no
    // success is reported. A refusal leaves the records and shows nothing.
    const std::vector<Case> cases = {
        {"no records", false, true, true, {none}, false},
        {"confirmed", true, true, true, {done}, false},
        {"confirmed, no count file", true, false, true, {}, false},
        {"cancelled", true, true, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.texts.clear();
        confirmation.asked.clear();
        confirmation.answer = c.answer;
        // The cases share one folder, so leftovers go first. WriteKeystrokes then creates both
        // files, and each case deletes the one it wants absent.
        std::filesystem::remove(File(1, ".vqx"));
        std::filesystem::remove(File(1, ".vxq"));
        TKeystrokeStream stream;
        stream.bytes = {1};
        stream.count = 1;
        files.WriteKeystrokes(1, stream);
        if (!c.records)
            std::filesystem::remove(File(1, ".vqx"));
        if (!c.count)
            std::filesystem::remove(File(1, ".vxq"));

        files.RemoveKeystrokes(1);
        EXPECT_EQ(messages.texts, c.messages);
        EXPECT_EQ(confirmation.asked.size(), c.records ? 1u : 0u);
        EXPECT_EQ(Exists(1, ".vqx"), c.recordsLeft);
    }
}

TEST_F(FrameFilesTest, ThumbnailsComeFromTheThumbnailFileOrThePicture) {
    AddRows({{1, 1, 1, 0, 0}, {2, 2, 1, 0, 0}, {3, 3, 1, 0, 0}});
    // Seed 7 makes this thumbnail different from one made of the default screen, and frame 1 has
    // no picture, so it can only have come from its own file.
    const TBitmap own = MakeThumbnail(Screen(40, 30, 7), TResampleFilter::Triangle);
    SaveBmpFile(File(1, ".vqy"), own);
    WriteFramePictureFile(File(2, ".vqz"), Screen());  // no ".vqy": made from the picture
    // Frame 3 has neither.
    files.RebuildThumbnailList();

    ASSERT_EQ(thumbnails.images.size(), 3u);
    EXPECT_EQ(thumbnails.images[0], own);
    EXPECT_EQ(thumbnails.images[1].Width, kThumbnailWidth);
    EXPECT_EQ(thumbnails.images[1].Height, kThumbnailHeight);
    // The thumbnail made from the picture is also saved, so the next rebuild finds a file.
    EXPECT_TRUE(Exists(2, ".vqy"));
    // A frame with neither file still gets an empty entry. Dropping it would shift later
    // thumbnails, as the entry for frame n sits at index n - 1.
    EXPECT_TRUE(thumbnails.images[2].Empty());
    EXPECT_EQ(list.captions, (std::vector<std::string>{"Frame 1", "Frame 2", "Frame 3"}));

    // Replaces the empty entry of frame 3 at index 2 and writes the same bitmap to its file.
    files.WriteThumbnail(3, Screen());
    EXPECT_EQ(thumbnails.images[2].Width, kThumbnailWidth);
    EXPECT_EQ(LoadBmpFile(File(3, ".vqy")), thumbnails.images[2]);
}

// Keystrokes left under id 4 belong to an earlier picture, so both their files must go when a new
// capture takes that id. The returned thumbnail is the one saved and added to the list.
TEST_F(FrameFilesTest, CapturedFrameReplacesTheFilesOfItsId) {
    TKeystrokeStream stream;
    stream.bytes = {1};
    stream.count = 1;
    files.WriteKeystrokes(4, stream);
    const TBitmap screen = Screen();
    const TBitmap thumbnail = files.WriteCapturedFrame(4, screen);
    EXPECT_FALSE(Exists(4, ".vqx"));
    EXPECT_FALSE(Exists(4, ".vxq"));
    EXPECT_EQ(LoadBmpFile(File(4, ".vqy")), thumbnail);
    EXPECT_EQ(thumbnails.images, std::vector<TBitmap>{thumbnail});
    EXPECT_EQ(ReadFramePictureFile(File(4, ".vqz")), screen);
}

TEST_F(FrameFilesTest, InsertingAFramePlacesItBeforeTheCurrentFrameAndRenumbers) {
    AddRows({{1, 1, 1, 0, 0}, {1, 1, 2, 0, 0}, {2, 2, 1, 0, 0}});
    ASSERT_TRUE(engine.Operations().LocateFrame(2));
    files.insertionId = 3;
    files.lastMousePosition = {11, 12};
    // Frame number -1 asks for an insertion at the current row, here frame 2, which is why that
    // frame is located first. The new row takes its id from insertionId and its pointer from
    // lastMousePosition; the last two arguments end up in FullColor and Format.
    files.StoreFramePicture(Screen(), -1, true, 2);

    // Clears the index fields, so the walk does not depend on an order set by an earlier call.
    frames.SetIndexFieldNames("");
    std::vector<std::vector<int>> rows;
    for (frames.First(); !frames.Eof(); frames.Next()) {
        rows.push_back({frames.Field(TFrameField::FrameNumber).AsInteger(),
                        frames.Field(TFrameField::FrameID).AsInteger(),
                        frames.Field(TFrameField::SubFrameID).AsInteger()});
    }
    // The new frame is number 2 with id 3. The old frame 2 becomes number 3 but keeps id 2, so its
    // files need no renaming. The object row stays with frame 1.
    EXPECT_EQ(rows, (std::vector<std::vector<int>>{{1, 1, 1}, {1, 1, 2}, {2, 3, 1}, {3, 2, 1}}));
    ASSERT_TRUE(engine.Operations().LocateFrame(2));
    EXPECT_EQ(frames.Field(TFrameField::MouseX).AsInteger(), 11);
    EXPECT_TRUE(frames.Field(TFrameField::FullColor).AsBoolean());
    EXPECT_EQ(frames.Field(TFrameField::Format).AsInteger(), 2);
    EXPECT_EQ(frames.Field(TFrameField::Name).AsString(), "Frame 3");
    EXPECT_EQ(engine.Settings().Project().Frames, 3);
    EXPECT_TRUE(Exists(3, ".vqz"));
    // Both lists started empty, yet they end with one entry for each of the three frames.
    EXPECT_EQ(thumbnails.images.size(), 3u);
    EXPECT_EQ(list.captions.size(), 3u);
}

TEST_F(FrameFilesTest, StoringReplacesPictureAndThumbnail) {
    AddRows({{1, 5, 1, 0, 0}});
    const TBitmap screen = Screen(20, 10, 3);
    // With a real frame number the existing row is kept and the files of its id, 5, are written.
    files.StoreFramePicture(screen, 1, false, 0);
    EXPECT_EQ(ReadFramePictureFile(File(5, ".vqz")), screen);
    EXPECT_EQ(LoadBmpFile(File(5, ".vqy")), MakeThumbnail(screen, TResampleFilter::Lanczos3));
    EXPECT_EQ(thumbnails.images.size(), 1u);
}

TEST_F(FrameFilesTest, CopyingFrameFilesCopiesThoseThatExist) {
    engine.Capture().SetLastFrameId(6);
    engine.Capture().SetNextFrameNumber(7);
    WriteFramePictureFile(File(2, ".vqz"), Screen());
    SaveBmpFile(File(2, ".vqy"), Screen(68, 60));
    // The copy gets the id after the last one used, 6 + 1 = 7, and returns it. Both counters
    // advance, so a later capture cannot reuse that id and overwrite the copy.
    EXPECT_EQ(files.CopyFrameFiles(2), 7);
    EXPECT_EQ(engine.Capture().LastFrameId(), 7);
    EXPECT_EQ(engine.Capture().NextFrameNumber(), 8);
    EXPECT_TRUE(Exists(7, ".vqz"));
    EXPECT_TRUE(Exists(7, ".vqy"));
    // Frame 2 has no keystroke files, and their absence neither stops the copy nor creates empty
    // ones.
    EXPECT_FALSE(Exists(7, ".vqx"));
    EXPECT_FALSE(Exists(7, ".vxq"));
}

TEST_F(FrameFilesTest, RowsCopiedFromAnotherProjectBringTheirFiles) {
    home.WriteFile("other/frame4.vqz", "picture");
    home.WriteFile("other/shot.bmp", "image");
    TFrames source;
    source.Open();
    source.Append();
    source.Field(TFrameField::FrameNumber).SetInteger(1);
    source.Field(TFrameField::FrameID).SetInteger(4);
    source.Field(TFrameField::SubFrameID).SetInteger(1);
    source.Post();
    engine.Operations().CopyRowFrom(source, home.Path("other/"));
    // The row had id 4 in its old project but gets 1 here, and the file is renamed to match. Its
    // content is plain text and arrives unchanged, so the copy does not decode it as a picture.
    EXPECT_EQ(ReadFileBytes(File(1, ".vqz")), "picture");

    files.CopyImageFile(home.Path("other/"), "shot.bmp");
    EXPECT_TRUE(std::filesystem::exists(Folder() + "shot.bmp"));
    EXPECT_THROW(files.CopyImageFile(home.Path("other/"), "../shot.bmp"), TFileError);
}

}  // namespace
}  // namespace vidlomar
