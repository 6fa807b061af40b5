/*
 * Checks that one movie can be appended to the open one, or have its objects laid over it, by
 * comparing table rows, file bytes and engine counters before and after. The tests write projects
 * to disk, open one in the engine and build a TMovieImport on the other; that constructor reads
 * the other movie and may already throw. Stage then does the stepwise, cancellable work, and
 * Commit changes the open project. Snapshots of the rows, the files below the home folder and the
 * counters show that a refused, cancelled or failed import leaves no trace.
 */
#include "append/movie_append.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "audio/audio_file_names.h"
#include "editing/object_kinds.h"
#include "errors.h"
#include "framefiles/frame_file_names.h"
#include "framefiles/frame_picture_file.h"
#include "frames/frame_codes.h"
#include "fs/file_bytes.h"
#include "store/append/append_fixture.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;
using testing::AppendFixture;
using testing::Flat;
using testing::Frames;

constexpr int kCaption = static_cast<int>(TObjectKind::Caption);
constexpr int kImage = static_cast<int>(TObjectKind::Image);
constexpr int kClickBox = static_cast<int>(TObjectKind::ClickBox);

// Three frames: keystrokes on the first, a click box going to frame 2 with
// its caption and an image on the second, narration on the third.
sample::TSampleProject Other(const std::string& name = "Other") {
    sample::TSampleProject project = Frames(name, 3);
    TBitmap typed = project.frames[0].picture;
    // Byte 9 of a 24-bit row is the blue byte of pixel 3 (3 * 3 + 0). The flat picture has 0
    // there, so the keystroke picture differs from its frame in exactly one byte.
    typed.Row(4)[9] = 255;
    project.frames[0].keystrokes = {typed};
    // Index 1 is frame 2. The click box's cursor holds the number of the frame it goes to, and
    // linkTo is an index into this list, so the caption's 0 points at the click box. An append has
    // to translate both.
    project.frames[1].objects = {
        {.type = kClickBox,
         .left = 2,
         .top = 2,
         .width = 10,
         .height = 8,
         .action = 1,
         .cursor = 2},
        {.type = kCaption, .left = 4, .top = 4, .description = "Hello", .linkTo = 0},
        {.type = kImage,
         .left = 1,
         .top = 1,
         .width = 4,
         .height = 4,
         .image = "logo.bmp",
         .picture = Flat(1, 2, 3, 4, 4)},
    };
    return project;
}

// One table row reduced to the columns these tests compare, copied out so that it outlives later
// changes to the table.
struct TRow {
    int number, frameId, subFrameId, type, uniqueId, link, cursor;
    std::string name, image;
};

// Reads the table in frame order, with a frame's own row (SubFrameID 1) ahead of its objects,
// which lets tests address rows by position. It leaves the table on this index and at its end.
std::vector<TRow> RowsOf(TFrames& frames) {
    std::vector<TRow> rows;
    frames.SetIndexFieldNames("FrameNumber;SubFrameID");
    for (frames.First(); !frames.Eof(); frames.Next()) {
        // A null Type is read as -1 and a null Link as 0, so rows without these values still fit
        // into plain ints.
        rows.push_back(
            {frames.Field(TFrameField::FrameNumber).AsInteger(),
             frames.Field(TFrameField::FrameID).AsInteger(),
             frames.Field(TFrameField::SubFrameID).AsInteger(),
             frames.Field(TFrameField::Type).IsNull() ? -1
                                                      : frames.Field(TFrameField::Type).AsInteger(),
             frames.Field(TFrameField::UniqueID).AsInteger(),
             frames.Field(TFrameField::Link).IsNull() ? 0
                                                      : frames.Field(TFrameField::Link).AsInteger(),
             frames.Field(TFrameField::Cursor).AsInteger(),
             frames.Field(TFrameField::Name).AsString(),
             frames.Field(TFrameField::Image).AsString()});
    }
    return rows;
}

class MovieAppendTest : public AppendFixture {
  protected:
    // Appends or imports `other` into the open project in one go.
    TMovieImportResult Bring(const std::string& other,
                             TMovieImportKind kind = TMovieImportKind::AppendFrames) {
        TMovieImport import(engine, other, kind);
        // An ASSERT would not compile in a function that returns a value, so Commit still runs
        // after a Stage that returned false; the test is then already marked as failed.
        EXPECT_TRUE(import.Stage());
        return import.Commit();
    }
    // The folder must end in "/", since the name is simply joined on. The bytes are plain text
    // because they are only compared, and the temporary stream closes the file at the end of the
    // statement, before an import reads it.
    void WriteAudio(const std::string& folder, int frameId, const std::string& bytes) {
        std::ofstream(folder + "Frame" + std::to_string(frameId) + ".mp3", std::ios::binary)
            << bytes;
    }
};

TEST_F(MovieAppendTest, ThreeFramesFollowFiveWithTheirFilesUnderNewIds) {
    const std::string open = Write(Frames("Open", 5));
    const std::string other = Write(Other());
    const std::string otherFolder = DataFolderOf(other);
    WriteAudio(otherFolder, 3, "narration of frame 3");
    Open(open);
    // Kept to prove that the rows already there keep their FrameID and UniqueID.
    const std::vector<TRow> before = RowsOf(frames);

    const TMovieImportResult result = Bring(other);

    EXPECT_EQ(result.framesAppended, 3);
    EXPECT_EQ(result.firstNewFrame, 6);
    EXPECT_EQ(engine.Settings().Project().Frames, 8);
    EXPECT_EQ(engine.Capture().LastFrameId(), 8);
    EXPECT_EQ(list.captions.size(), 8u);
    const std::vector<TRow> rows = RowsOf(frames);
    // Six more rows: three frames and the three objects of the second one.
    ASSERT_EQ(rows.size(), before.size() + 6);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(rows[i].frameId, before[i].frameId);
        EXPECT_EQ(rows[i].uniqueId, before[i].uniqueId);
    }
    const std::string folder = OpenFolder();
    for (int i = 1; i <= 3; ++i) {
        // The five open frames use ids 1 to 5, so the other movie's frames 1, 2 and 3 get 6, 7 and
        // 8. Files are named by id and have to move along with it.
        const int newId = 5 + i;
        EXPECT_EQ(ReadFileBytes(FrameFileName(folder, newId, kFramePictureExt)),
                  ReadFileBytes(FrameFileName(otherFolder, i, kFramePictureExt)));
        EXPECT_EQ(ReadFileBytes(FrameFileName(folder, newId, kThumbnailExt)),
                  ReadFileBytes(FrameFileName(otherFolder, i, kThumbnailExt)));
    }
    EXPECT_EQ(ReadFileBytes(FrameFileName(folder, 6, kKeystrokeExt)),
              ReadFileBytes(FrameFileName(otherFolder, 1, kKeystrokeExt)));
    EXPECT_EQ(ReadFileBytes(FrameFileName(folder, 6, kKeystrokeCountExt)),
              ReadFileBytes(FrameFileName(otherFolder, 1, kKeystrokeCountExt)));
    EXPECT_EQ(ReadFileBytes(folder + "Frame8.mp3"), "narration of frame 3");
    EXPECT_EQ(ReadFileBytes(folder + "logo.bmp"), ReadFileBytes(otherFolder + "logo.bmp"));

    // Frame 7 is the other movie's frame 2 with its objects.
    std::vector<TRow> seventh;
    for (const TRow& row : rows)
        if (row.number == 7)
            seventh.push_back(row);
    // The frame's own row and its three objects, in SubFrameID order 1 to 4; the object names
    // below are built from frame number 7 and that SubFrameID.
    ASSERT_EQ(seventh.size(), 4u);
    EXPECT_EQ(seventh[0].name, "Frame 7");
    EXPECT_EQ(seventh[0].frameId, 7);
    const TRow& clickBox = seventh[1];
    const TRow& caption = seventh[2];
    EXPECT_EQ(clickBox.name, ObjectName(7, 2));
    EXPECT_EQ(caption.name, ObjectName(7, 3));
    EXPECT_EQ(clickBox.cursor, 7) << "go to frame 2 of the appended movie";
    // The link holds a UniqueID, so it has to name the click box's new row and not the id the box
    // had in the other movie.
    EXPECT_EQ(caption.link, clickBox.uniqueId);
    EXPECT_EQ(seventh[3].image, "logo.bmp");
}

TEST_F(MovieAppendTest, AMovieAppendedToACopyOfItselfGetsObjectsOfItsOwn) {
    // The writer gives both the same UniqueIDs, as a copied project has.
    const std::string open = Write(Other("Sample"));
    const std::string copy = Write(Other("Copy"));
    Open(open);
    // The same picture name with other bytes takes a name of its own.
    std::ofstream(OpenFolder() + "logo.bmp", std::ios::binary) << "the open movie's own logo";

    Bring(copy);

    const std::vector<TRow> rows = RowsOf(frames);
    // Twice three frames and three objects. Rows 0 to 5 are the open movie's; of the appended
    // ones, 6 and 7 are frames, 8 is the click box, 9 the caption, 10 the image and 11 the last
    // frame.
    ASSERT_EQ(rows.size(), 12u);
    std::set<int> uniqueIds;
    std::set<std::string> names;
    for (const TRow& row : rows) {
        EXPECT_TRUE(uniqueIds.insert(row.uniqueId).second) << row.name;
        // Frame rows are left out; only names of objects are checked for being unique.
        if (row.subFrameId > 1)
            EXPECT_TRUE(names.insert(row.name).second) << row.name;
    }
    EXPECT_EQ(rows[9].link, rows[8].uniqueId) << "the copy's caption follows the copy's box";
    EXPECT_NE(rows[10].image, "logo.bmp");
    // Both pictures must survive: the open movie's under the old name, the copy's under the new
    // name that its row now holds.
    EXPECT_EQ(ReadFileBytes(OpenFolder() + "logo.bmp"), "the open movie's own logo");
    EXPECT_EQ(ReadFileBytes(OpenFolder() + rows[10].image),
              ReadFileBytes(DataFolderOf(copy) + "logo.bmp"));
}

TEST_F(MovieAppendTest, IdsOfDeletedFramesWhoseFilesRemainAreNotTakenOver) {
    const std::string open = Write(Frames("Open", 2));
    const std::string other = Write(Frames("Other", 1));
    Open(open);
    // Frame 3 was deleted; its picture stays for undo.
    const std::string kept = FrameFileName(OpenFolder(), 3, kFramePictureExt);
    std::ofstream(kept, std::ios::binary) << "a deleted frame's picture";

    Bring(other);

    const std::vector<TRow> rows = RowsOf(frames);
    // With two frames open the next id would be 3, but a file with that id exists, so the new
    // frame takes 4. It is the last row because its frame number is the highest.
    EXPECT_EQ(rows.back().frameId, 4);
    EXPECT_EQ(ReadFileBytes(kept), "a deleted frame's picture");
}

TEST_F(MovieAppendTest, PicturesOfAnotherSizeAreRefusedBeforeAnythingIsCopied) {
    const std::string open = Write(Frames("Open", 2));
    const std::string other = Write(Frames("Wide", 2, 64, 48));
    Open(open);
    const TSnapshot before = Snapshot();
    try {
        TMovieImport import(engine, other, TMovieImportKind::AppendFrames);
        // Reached only if the constructor accepts the movie; no Stage call is needed for this
        // refusal.
        FAIL() << "appended";
    } catch (const TMovieImportError& error) {
        EXPECT_EQ(error.Problem(), TMovieImportProblem::SizeDiffers);
        EXPECT_STREQ(error.what(),
                     "The screenshots are sized 64 x 48 compared to the current size of 48 x 32. "
                     "Therefore the movie cannot be appended");
    }
    EXPECT_EQ(Snapshot(), before);
}

// A damage of the other movie's files, the problem it is reported as and
// whether it is found when the movie is read (else when its files are copied).
struct TDamage {
    const char* what;
    TMovieImportProblem problem;
    bool foundOnRead;
    // Gets the path of the project file and its data folder, which ends in "/".
    std::function<void(const std::string& projectFile, const std::string& folder)> damage;
};

// Changes the first match only. The text is read and written as binary so that "\r\n" stays as it
// is, and the assertion catches a pattern that is not there, which would otherwise leave the movie
// undamaged. A failed assertion leaves this function but not the calling test.
void Replace(const std::string& path, const std::string& from, const std::string& to) {
    std::string text = ReadFileBytes(path);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST_F(MovieAppendTest, ADamagedMovieOrOneOfAnotherVersionLeavesTheOpenProjectAsItWas) {
    const std::vector<TDamage> damages = {
        {"a frame of another size", TMovieImportProblem::SizeDiffers, false,
         [](const std::string&, const std::string& folder) {
             // Only frame 3 becomes 50 pixels wide while the project is still a 48 x 32 one, so
             // the difference shows when that picture is handled in Stage and not in the
             // constructor.
             WriteFramePictureFile(FrameFileName(folder, 3, kFramePictureExt),
                                   Flat(1, 1, 1, 50, 32));
         }},
        {"a missing picture", TMovieImportProblem::Damaged, false,
         [](const std::string&, const std::string& folder) {
             fs::remove(FrameFileName(folder, 2, kFramePictureExt));
         }},
        {"a picture that is no picture", TMovieImportProblem::Damaged, false,
         [](const std::string&, const std::string& folder) {
             std::ofstream(FrameFileName(folder, 3, kFramePictureExt), std::ios::trunc)
                 << "garbage";
         }},
        {"letters in a number column", TMovieImportProblem::Damaged, true,
         [](const std::string& file, const std::string&) {
             // The line break in the pattern ties the match to the first column of a row, so a "1"
             // in a later column is not hit.
             Replace(fs::path(file).replace_extension(".dta").string(), "\r\n\"1\"", "\r\n\"one\"");
         }},
        {"a missing data folder", TMovieImportProblem::Damaged, true,
         [](const std::string&, const std::string& folder) { fs::remove_all(folder); }},
        {"a missing project file", TMovieImportProblem::Damaged, true,
         [](const std::string& file, const std::string&) { fs::remove(file); }},
        {"a newer version", TMovieImportProblem::OtherVersion, true,
         [](const std::string& file, const std::string&) {
             Replace(file, "Version=4", "Version=9");
         }},
        {"a version below the first", TMovieImportProblem::OtherVersion, true,
         [](const std::string& file, const std::string&) {
             Replace(file, "Version=4", "Version=0");
         }},
    };
    const std::string open = Write(Frames("Open", 2));
    Open(open);
    for (const TDamage& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Written anew in each round, because the round before has damaged or removed its files.
        const std::string other = Write(Frames("Other", 3));
        damage.damage(other, DataFolderOf(other));
        // Taken after the damage: the snapshot covers the files below the home folder, and the
        // other movie lies there too.
        const TSnapshot before = Snapshot();
        bool read = false;
        try {
            TMovieImport import(engine, other, TMovieImportKind::AppendFrames);
            // Set once the constructor has returned, so the handler can tell an exception from
            // reading apart from one thrown by Stage.
            read = true;
            import.Stage();
            ADD_FAILURE() << "appended";
        } catch (const TMovieImportError& error) {
            EXPECT_EQ(error.Problem(), damage.problem) << error.what();
            EXPECT_EQ(read, !damage.foundOnRead) << error.what();
            // The message about sizes says that the movie cannot be appended; the other messages
            // have to contain the movie's name.
            EXPECT_NE(
                std::string(error.what())
                    .find(damage.problem == TMovieImportProblem::SizeDiffers ? "cannot be appended"
                                                                             : "Other"),
                std::string::npos)
                << error.what();
        }
        // The import was destroyed when the exception left the try block, so this also covers what
        // its destructor does.
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(MovieAppendTest, TheOpenProjectCannotBeBroughtIntoItself) {
    const std::string open = Write(Frames("Open", 2));
    Open(open);
    for (const TMovieImportKind kind :
         {TMovieImportKind::AppendFrames, TMovieImportKind::ImportObjects}) {
        try {
            // The detour through ".." spells the open file's path differently, so comparing the
            // two paths as plain text would not recognise it.
            TMovieImport import(engine, home.Path("Projects/../Projects/Open.vqp"), kind);
            ADD_FAILURE() << "accepted";
        } catch (const TMovieImportError& error) {
            EXPECT_EQ(error.Problem(), TMovieImportProblem::OpenProject);
        }
    }
}

TEST_F(MovieAppendTest, AnOldMovieIsConvertedAsOpeningWouldConvertIt) {
    // Version 1 names its audio by frame number.
    const std::string other = Write(Frames("Old", 2));
    Replace(other, "Version=4", "Version=1");
    std::ofstream(DataFolderOf(other) + "Frame2.mp3", std::ios::binary) << "old narration";
    const std::string open = Write(Frames("Open", 1));
    Open(open);
    Bring(other);
    // Frame 2 of the old movie follows the single open frame and becomes frame 3, and its audio is
    // renamed to match.
    EXPECT_EQ(ReadFileBytes(OpenFolder() + "Frame3.mp3"), "old narration");
}

TEST_F(MovieAppendTest, StoppingHalfWayOrAFailingFileLeavesNothingBehind) {
    const std::string open = Write(Frames("Open", 2));
    const std::string other = Write(Other());
    Open(open);
    const TSnapshot before = Snapshot();
    {
        TMovieImport import(engine, other, TMovieImportKind::AppendFrames);
        std::vector<int> calls;
        EXPECT_FALSE(import.Stage([&](int done, int total) {
            EXPECT_EQ(total, import.StepCount());
            calls.push_back(done);
            // Returning false cancels. If total were 6, steps 1 and 2 would go on and step 3 would
            // stop, which is the 6 / 2 expected below as the last call; a further call after the
            // cancel would fail that check.
            return done < total / 2;
        }));
        EXPECT_EQ(calls.back(), import.StepCount() / 2);
        // The import is still alive here, so a cancelled Stage must have tidied up by itself; the
        // same check after the block covers the destructor.
        EXPECT_EQ(Snapshot(), before);
    }
    EXPECT_EQ(Snapshot(), before);
    {
        // The commit's files cannot all be put in place: a folder stands
        // where the last frame's thumbnail goes.
        TMovieImport import(engine, other, TMovieImportKind::AppendFrames);
        ASSERT_TRUE(import.Stage());
        // Id 5 is the last new frame, 2 + 3. The folder is made after Stage so that only Commit
        // runs into it, and the inner folder keeps it from being removed as an empty one.
        fs::create_directories(FrameFileName(OpenFolder(), 5, kThumbnailExt) + "/in");
        // The state Commit has to restore when it fails, with the staging done and the blocking
        // folder in place.
        const TSnapshot blocked = Snapshot();
        EXPECT_THROW(import.Commit(), TFileError);
        EXPECT_EQ(Snapshot(), blocked);
        // Clears the way for the append at the end of the test, which needs the same file name.
        fs::remove_all(FrameFileName(OpenFolder(), 5, kThumbnailExt));
    }
    EXPECT_EQ(Snapshot(), before);
    // And after all that, it appends.
    EXPECT_EQ(Bring(other).framesAppended, 3);
}

TEST_F(MovieAppendTest, TenThousandFramesReportEveryRowAndCancelToNothing) {
    const std::string open = Write(Frames("Open", 2, 8, 6));
    const std::string other = Write(Frames("Big", 1, 8, 6));
    {
        // Frame 1 copied to 10 000 frames: quicker than writing each.
        TFrames rows;
        rows.Open();
        TCaptureEngine big;
        // A second engine with a table of its own builds the big movie, so the fixture's engine
        // and table stay unused until Open.
        big.Operations().SetFramesTable(&rows);
        ASSERT_TRUE(big.ProjectFile().LoadProject(other, rows));
        const std::string folder = big.Folders().ProjectFolder();
        for (int n = 2; n <= 10000; ++n) {
            for (const std::string_view ext : {kFramePictureExt, kThumbnailExt})
                fs::copy_file(FrameFileName(folder, 1, ext), FrameFileName(folder, n, ext));
            // The row is written straight into the table with the number also as the id, matching
            // the file names copied above.
            rows.Append();
            rows.Field(TFrameField::FrameNumber).SetInteger(n);
            rows.Field(TFrameField::FrameID).SetInteger(n);
            rows.Field(TFrameField::SubFrameID).SetInteger(1);
            rows.Field(TFrameField::Name).SetString("Frame " + std::to_string(n));
            rows.Post();
        }
        // The rows were added directly to the table, so the frame count is set by hand before
        // saving.
        big.Settings().Project().Frames = 10000;
        big.ProjectFile().SaveProject(other, rows);
    }
    Open(open);
    const TSnapshot before = Snapshot();
    {
        TMovieImport import(engine, other, TMovieImportKind::AppendFrames);
        // These frames have no objects, so there is one row and one step for each.
        ASSERT_EQ(import.StepCount(), 10000);
        int last = 0;
        EXPECT_FALSE(import.Stage([&](int done, int) {
            // Steps must come singly and without gaps: 1, 2, 3 and so on. The callback cancels at
            // 9999, one step before the end, when nearly everything has been staged.
            EXPECT_EQ(done, last + 1);
            last = done;
            return done < 9999;
        }));
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Bring(other).framesAppended, 10000);
    EXPECT_EQ(engine.Settings().Project().Frames, 10002);
    EXPECT_EQ(list.captions.size(), 10002u);
}

TEST_F(MovieAppendTest, ObjectsGoOntoTheFramesWithTheSameNumbersWithTheirAudio) {
    sample::TSampleProject openProject = Frames("Open", 2);
    openProject.frames[0].objects = {{.type = kCaption, .description = "mine"}};
    const std::string open = Write(openProject);
    // Two frames more than the open movie has. The objects of frames 3 and 4 find no frame with
    // their number and are not brought in.
    sample::TSampleProject otherProject = Frames("Other", 4);
    for (int i = 0; i < 4; ++i)
        otherProject.frames[static_cast<size_t>(i)].objects = {
            {.type = kCaption, .description = "caption " + std::to_string(i + 1)},
            {.type = kImage, .image = "pic.bmp", .picture = Flat(5, 5, 5, 4, 4), .linkTo = 0}};
    const std::string other = Write(otherProject);
    const std::string otherFolder = DataFolderOf(other);
    WriteAudio(otherFolder, 2, "frame 2's new narration");
    std::ofstream(otherFolder + "Frame2.wav", std::ios::binary) << "its WAV";
    Open(open);
    WriteAudio(OpenFolder(), 1, "frame 1 keeps this");
    WriteAudio(OpenFolder(), 2, "frame 2 loses this");

    TMovieImport import(engine, other, TMovieImportKind::ImportObjects);
    ASSERT_TRUE(import.Stage());
    // Known after Stage and before Commit, while the old narration is still in place. Frame 1 is
    // not listed because the other movie has no audio for it.
    EXPECT_EQ(import.ReplacedFrames(), std::vector<int32_t>{2});
    const TMovieImportResult result = import.Commit();

    // Two objects on each of the two matching frames.
    EXPECT_EQ(result.objectsImported, 4);
    EXPECT_EQ(result.framesAppended, 0);
    // Counts frames, not files: frame 2 brings both an MP3 and a WAV.
    EXPECT_EQ(result.framesWithNewAudio, 1);
    EXPECT_EQ(engine.Settings().Project().Frames, 2);
    const std::vector<TRow> rows = RowsOf(frames);
    // Two frames, the open movie's own caption and four imported objects. Rows 0 to 3 belong to
    // frame 1 and rows 4 to 6 to frame 2.
    ASSERT_EQ(rows.size(), 2u + 1u + 4u);
    EXPECT_EQ(rows[1].name, ObjectName(1, 2));  // the open movie's own caption
    // SubFrameID 2 is taken by the frame's own caption, so the imported objects go on with 3 and
    // 4; on frame 2, which had none, they start at 2.
    EXPECT_EQ(rows[2].name, ObjectName(1, 3));
    EXPECT_EQ(rows[3].name, ObjectName(1, 4));
    EXPECT_EQ(rows[3].link, rows[2].uniqueId);
    EXPECT_EQ(rows[5].name, ObjectName(2, 2));
    EXPECT_EQ(rows[6].subFrameId, 3);
    EXPECT_EQ(ReadFileBytes(OpenFolder() + "pic.bmp"), ReadFileBytes(otherFolder + "pic.bmp"));
    EXPECT_EQ(ReadFileBytes(OpenFolder() + "Frame1.mp3"), "frame 1 keeps this");
    EXPECT_EQ(ReadFileBytes(OpenFolder() + "Frame2.mp3"), "frame 2's new narration");
    EXPECT_EQ(ReadFileBytes(OpenFolder() + "Frame2.wav"), "its WAV");
}

TEST_F(MovieAppendTest, AnImportStoppedHalfWayLeavesTheFramesAndTheirAudio) {
    const std::string open = Write(Frames("Open", 3));
    sample::TSampleProject otherProject = Frames("Other", 3);
    for (auto& frame : otherProject.frames)
        frame.objects = {{.type = kCaption, .description = "x"}};
    const std::string other = Write(otherProject);
    WriteAudio(DataFolderOf(other), 1, "new");
    Open(open);
    WriteAudio(OpenFolder(), 1, "old");
    const TSnapshot before = Snapshot();
    {
        TMovieImport import(engine, other, TMovieImportKind::ImportObjects);
        // Steps 1 to 3 go on and step 4 cancels.
        EXPECT_FALSE(import.Stage([](int done, int) { return done < 4; }));
    }
    // The snapshot holds file contents, so "old" must still be the narration of frame 1.
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace vidlomar
