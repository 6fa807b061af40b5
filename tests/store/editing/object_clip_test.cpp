/*
 * Follows an object from the table into a clip, through the clip's text form, and back into a
 * table, perhaps of another project. A clip holds the row's values and the picture's bytes, so it
 * outlives the object it was copied from. Pasting makes a new row and stores the picture under a
 * free name. The other tests cover what goes with pictures: drawing one onto a bitmap, merging an
 * image object into its frame's picture, and choosing file names.
 */
#include "editing/object_clip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editing/merge_image.h"
#include "editing/object_deletion.h"
#include "editing/object_lookup.h"
#include "editing/object_pictures.h"
#include "errors.h"
#include "framefiles/frame_files.h"
#include "framefiles/frame_picture_file.h"
#include "frames/frames.h"
#include "fs/file_bytes.h"
#include "image/bmp_file.h"
#include "store/editing/object_fixture.h"
#include "strings/string_table.h"
#include "support/patterned_bitmap.h"

namespace vidlomar {
namespace {

using Kind = TObjectKind;

class ObjectClipTest : public ::testing::Test, protected testing::ObjectFixture {
  protected:
    // value() throws on an empty result, so a wrong name ends the test here and not at a later
    // comparison.
    TObjectClip Copy(const std::string& name) {
        return CopyObjectClip(frames, name, Folder()).value();
    }
    // Returns the new object's name, or an empty string when the frame does not exist.
    std::string Paste(const TObjectClip& clip, int frameNumber) {
        return PasteObjectClip(Ops(), frameNumber, clip, Folder());
    }
};

// Different seeds give different pictures, so a mix-up between files or bitmaps shows in a
// comparison.
TBitmap Picture(int width, int height, uint8_t seed) {
    return testing::PatternedBitmap(width, height, 24,
                                    [seed](size_t i) { return seed + i % 7 * 30; });
}

TEST_F(ObjectClipTest, PastingOnItsOwnFrameOffsetsByTenElsewhereKeepsThePlace) {
    const std::string box = AddAt(Kind::HighlightBox, 40, 50);
    const TObjectClip clip = Copy(box);
    // The box is Frame20.2 at 40, 50. On frame 2, its own, the copy moves to 50, 60 and takes the
    // next number, 3. Frame 3 has FrameID 30 and no objects yet, so the copy keeps its place and
    // becomes Frame30.2.
    struct Case {
        int frameNumber;
        int left, top;
        std::string name;
    };
    const std::vector<Case> cases = {
        {2, 50, 60, "Frame20.3"},
        {3, 40, 50, "Frame30.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pasted = Paste(clip, c.frameNumber);
        ASSERT_EQ(pasted, c.name);
        const TPlacedObject copy = Object(pasted);
        EXPECT_EQ(copy.left, c.left);
        EXPECT_EQ(copy.top, c.top);
        EXPECT_EQ(copy.frameNumber, c.frameNumber);
        // A copy needs a UniqueID of its own, because links between objects are made by that
        // number.
        EXPECT_NE(copy.uniqueId, Object(box).uniqueId);
        ASSERT_TRUE(LocateObject(frames, pasted));
        // The text is copied and not made anew: it still ends in 2 on the copy numbered 20.3.
        EXPECT_EQ(frames.Field(TFrameField::Description).AsString(), "HilightBox2");
        EXPECT_EQ(frames.Field(TFrameField::Transparency).AsInteger(), 40);
    }
    EXPECT_TRUE(Paste(clip, 7).empty());
}

TEST_F(ObjectClipTest, AClipSurvivesItsTextFormWithItsPicture) {
    const std::string picture = StoreObjectPicture(Folder(), "stamp", Picture(6, 4, 1));
    TNewObject image;
    image.kind = Kind::Image;
    image.image = picture;
    const std::string name = AddObject(Ops(), 2, image, preferences);
    const TObjectClip clip = Copy(name);
    EXPECT_EQ(clip.pictureName, "stamp.bmp");
    // The clip carries the file's bytes as they are on disk, so a paste does not need the first
    // project's folder.
    EXPECT_EQ(clip.pictureBytes, ReadFileBytes(Folder() + "stamp.bmp"));
    EXPECT_EQ(DecodeObjectClip(EncodeObjectClip(clip)), clip);

    // In another project the picture comes along; a different file of the
    // same name is left alone.
    testing::ObjectFixture other;
    // Takes the name with other contents beforehand, which forces the paste to choose stamp-2.bmp.
    WriteFileAtomically(other.Folder() + "stamp.bmp", EncodeBmp(Picture(2, 2, 9)));
    // Its frame 2 has the FrameID of the frame it came from: no offset there.
    const std::string pasted =
        PasteObjectClip(other.Ops(), 2, DecodeObjectClip(EncodeObjectClip(clip)), other.Folder());
    EXPECT_EQ(other.Object(pasted).left, Object(name).left);
    ASSERT_TRUE(LocateObject(other.frames, pasted));
    // The new row must name the file that was really written, not the name in the clip.
    EXPECT_EQ(other.frames.Field(TFrameField::Image).AsString(), "stamp-2.bmp");
    EXPECT_EQ(ReadFileBytes(other.Folder() + "stamp-2.bmp"), clip.pictureBytes);
    // Pasted again, it finds its picture there.
    PasteObjectClip(other.Ops(), 1, clip, other.Folder());
    // The bytes of stamp-2.bmp equal the clip's, so the second paste uses that file and writes no
    // third.
    EXPECT_FALSE(std::filesystem::exists(other.Folder() + "stamp-3.bmp"));
}

TEST_F(ObjectClipTest, GarbledDataOrAnotherVersionPastesNothing) {
    const std::string good = EncodeObjectClip(Copy(Add(Kind::ClickBox)));
    // Each case spoils one thing in the text. The second version gets a message of its own
    // although its fields are well formed; the rest share one message. In the last case the length
    // says 9 bytes but only 2 follow.
    struct Case {
        const char* what;
        std::string data;
        std::string message;
    };
    const std::string garbled = Str("ObjectClipGarbled");
    const std::vector<Case> cases = {
        {"empty", "", garbled},
        {"another program", "hello", garbled},
        {"another version", "Vidlomar object 2\nSourceFrameID=20\nType=3\n",
         Str("ObjectClipOtherVersion")},
        {"cut short", good.substr(0, good.size() - 1), garbled},
        {"no kind", "Vidlomar object 1\nSourceFrameID=20\nLeft=5\n", garbled},
        {"unknown field", "Vidlomar object 1\nSourceFrameID=20\nType=3\nColour=1\n", garbled},
        {"field twice", "Vidlomar object 1\nSourceFrameID=20\nType=3\nType=4\n", garbled},
        {"bad frame", "Vidlomar object 1\nSourceFrameID=x\nType=3\n", garbled},
        {"picture too long",
         "Vidlomar object 1\nSourceFrameID=20\nType=1\nPictureName=a.bmp\nPicture=9\nab", garbled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Caught by hand because the message matters as well as the type, which EXPECT_THROW would
        // not show.
        try {
            DecodeObjectClip(c.data);
            ADD_FAILURE() << "decoded";
        } catch (const TObjectClipError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
    // A value that does not fit its field leaves the table as it was.
    const int rows = RowCount();
    // Decoding accepts "abc" for Left; the error comes when the value is put into the integer
    // field during the paste.
    const TObjectClip bad =
        DecodeObjectClip("Vidlomar object 1\nSourceFrameID=20\nType=3\nLeft=abc\n");
    EXPECT_THROW(Paste(bad, 2), TObjectClipError);
    // The failed paste must not leave a half-filled row behind.
    EXPECT_EQ(RowCount(), rows);
}

TEST_F(ObjectClipTest, ACutPastesTheObjectAndRemovesTheOriginal) {
    const std::string box = AddAt(Kind::ClickBox, 30, 30);
    const TObjectClip clip = Copy(box);
    // A cut is a copy followed by a deletion; the paste after it works from the clip alone, as the
    // row is gone.
    ASSERT_TRUE(DeleteObjectRow(frames, box));
    const std::string pasted = Paste(clip, 3);
    EXPECT_TRUE(Names(20).empty());
    EXPECT_EQ(Names(30), (std::vector<std::string>{pasted}));
    // Frame 3 is not the frame the box came from, so Left stays 30 with no offset.
    EXPECT_EQ(Object(pasted).left, 30);
}

TEST(DrawObjectPicture, BlendsKeysAndClips) {
    struct Case {
        const char* what;
        int left, top, opacity;
        bool keyed;
        // Worked out from target 100 and picture 200, 10, 200. At half opacity each result is the
        // mean: 150, 55, 150. Keyed, both pixels of 200 let the target show and only the 10 is
        // drawn. At left -2 just the third pixel lands, in column 0; at left 2 the first two land
        // in columns 2 and 3.
        std::vector<uint8_t> row0;  // blue of the target's first row
    };
    // A 3 x 1 picture (blue 200, 10, 200: the first is its key) on a 4 x 2 target of blue 100.
    const std::vector<Case> cases = {
        {"opaque", 0, 0, 100, false, {200, 10, 200, 100}},
        {"keyed", 0, 0, 100, true, {100, 10, 100, 100}},
        {"half", 1, 0, 50, false, {100, 150, 55, 150}},
        {"off the left", -2, 0, 100, false, {200, 100, 100, 100}},
        {"off the right", 2, 0, 100, false, {100, 100, 200, 10}},
        {"below", 0, 2, 100, false, {100, 100, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBitmap target(4, 2);
        std::fill(target.Pixels.begin(), target.Pixels.end(), uint8_t{100});
        TBitmap picture(3, 1);
        const uint8_t blues[] = {200, 10, 200};
        // Sets the three bytes of a pixel alike, so reading blue alone is enough to check the
        // result.
        for (int x = 0; x < 3; ++x)
            std::fill_n(picture.Row(0) + x * 3, 3, blues[x]);
        DrawObjectPicture(target, picture, c.left, c.top, c.opacity, c.keyed);
        std::vector<uint8_t> row0;
        for (int x = 0; x < 4; ++x)
            row0.push_back(target.Row(0)[x * 3]);
        EXPECT_EQ(row0, c.row0);
        // The picture is one row high, so the second row stays as it was in each case, also when
        // the picture lies wholly below the target.
        EXPECT_EQ(target.Row(1)[0], 100);
    }
}

TEST_F(ObjectClipTest, MergingAnImageBurnsItIntoTheFramePicture) {
    TFrameFiles files(engine);
    const TBitmap frame = Picture(40, 30, 3);
    WriteFramePictureFile(files.FramePicturePath(2), frame);
    const TBitmap stamp = Picture(5, 4, 77);
    TNewObject image;
    image.kind = Kind::Image;
    image.at = TObjectPosition{10, 12};
    image.image = StoreObjectPicture(Folder(), "stamp", stamp);
    const std::string name = AddObject(Ops(), 2, image, preferences);
    const std::string box = Add(Kind::HighlightBox);

    // A highlight box is not an image: the empty bitmap says that nothing was merged.
    EXPECT_TRUE(MergeImageIntoFrame(files, frames, box, Folder()).Empty());
    // Hands back the frame's picture from before the merge, which a caller needs to undo it, and
    // removes the object's row, as the image is now part of the picture.
    const TBitmap before = MergeImageIntoFrame(files, frames, name, Folder());
    EXPECT_EQ(before, frame);
    EXPECT_FALSE(LocateObject(frames, name));
    // Draws the same stamp by hand at the object's place, fully opaque and without a key, to
    // compare with the file the merge wrote.
    TBitmap expected = frame;
    DrawObjectPicture(expected, stamp, 10, 12, 100, false);
    TBitmap merged;
    files.LoadFramePicture(2, merged);
    EXPECT_EQ(merged, expected);
    EXPECT_NE(merged, frame);
    EXPECT_TRUE(std::filesystem::exists(files.ThumbnailPath(2)));

    // An image whose picture is gone changes nothing.
    image.image = "gone.bmp";
    const std::string lost = AddObject(Ops(), 2, image, preferences);
    // The missing picture must be noticed before anything is written: the row is still there and
    // the frame's picture still holds the first merge alone.
    EXPECT_THROW(MergeImageIntoFrame(files, frames, lost, Folder()), TFileError);
    EXPECT_TRUE(LocateObject(frames, lost));
    files.LoadFramePicture(2, merged);
    EXPECT_EQ(merged, expected);
}

TEST_F(ObjectClipTest, PicturesComeInUnderSafeNamesOfTheirOwn) {
    const std::string source = home.Path("picked photo (1).JPEG");
    WriteFileAtomically(source, "not really a jpeg");
    // Each space and bracket becomes an underscore, and the ending .JPEG becomes .jpg.
    EXPECT_EQ(ImportObjectPicture(Folder(), source), "picked_photo__1_.jpg");
    // The same contents under the same name use the file already there; the next line has other
    // contents and gets -2.
    EXPECT_EQ(ImportObjectPicture(Folder(), source), "picked_photo__1_.jpg");
    EXPECT_EQ(PictureNameFor(Folder(), "picked_photo__1_.jpg", "other"), "picked_photo__1_-2.jpg");
    const std::string longName = std::string(80, 'x') + ".bmp";
    // The name is cut to 50 characters with its ending: 46 and ".bmp".
    EXPECT_EQ(PictureNameFor(Folder(), longName, ""), std::string(46, 'x') + ".bmp");
    // Replacement goes by byte: four Arabic letters take 8 bytes in UTF-8 and give 8 underscores.
    EXPECT_EQ(PictureNameFor(Folder(), "صورة.bmp", ""), "________.bmp");
    EXPECT_EQ(PictureNameFor(Folder(), "", ""), "image");
    EXPECT_THROW(LoadObjectPicture(Folder(), "../x.bmp"), TFileError);
}

}  // namespace
}  // namespace vidlomar
