/*
 * Saves and loads projects through the capture engine and checks both the files written and the
 * state left in memory. A Session wires an engine to a frames table, a frame list and a message
 * sink; SaveDemo fills one and writes Projects/Demo.vqp with its table beside it as Demo.dta.
 * Round trips load the result into a second Session, so what matches there must have come from
 * disk. Other tests write project text by hand, load it and inspect settings, rows and captions.
 * The failure tests take the state before a refused load and expect it unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "caption/caption.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_file_names.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "frames/transitions.h"
#include "project/project_file_error.h"
#include "project/project_keys.h"
#include "store/fake_frame_list_view.h"
#include "store/project_home.h"
#include "tablefile/frames_table_file.h"
#include "tablefile/table_file_error.h"
#include "text/codepage1256.h"

namespace vidlomar {
namespace {

using namespace std::string_literals;
using testing::ProjectHome;

using testing::FakeListView;

class FakeSink : public TMessageSink {
  public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// The id is the same 4242 each time, so tables do not differ from run to run, and the 555 in the
// legacy test is known to come from the file.
TUniqueIdSource FixedIds() {
    return [] { return 4242; };
}

// Copies the table in its current index order and leaves the cursor past the last row. Two tables
// compare equal only when their rows come in the same order, so both sides need the same index.
std::vector<std::vector<TValue>> Cells(TFrames& table) {
    std::vector<std::vector<TValue>> rows;
    for (table.First(); !table.Eof(); table.Next()) {
        std::vector<TValue> row;
        for (int i = 0; i < table.FieldCount(); ++i)
            row.push_back(table.Field(i).Value());
        rows.push_back(std::move(row));
    }
    return rows;
}

// One engine with its table and list, as the main window hands them over.
struct Session {
    Session() : frames(FixedIds()) {
        frames.Open();
        engine.Operations().SetFramesTable(&frames);
        engine.FrameListEvents().AddListener(&list);
        engine.ProjectFile().SetMessageSink(&sink);
    }
    bool Load(const std::string& file) { return engine.ProjectFile().LoadProject(file, frames); }
    void Row(int frameNumber, int frameId, int subFrameId) {
        frames.Append();
        frames.Field(TFrameField::FrameNumber).SetInteger(frameNumber);
        frames.Field(TFrameField::FrameID).SetInteger(frameId);
        frames.Field(TFrameField::SubFrameID).SetInteger(subFrameId);
        frames.Field(TFrameField::Name).SetString("Frame " + std::to_string(frameNumber));
        frames.Field(TFrameField::MP3Time).SetFloat(2.5);
        frames.Post();
    }

    // The engine is declared last and so destroyed first, while the table, list and sink it was
    // given still exist.
    TFrames frames;
    FakeListView list;
    FakeSink sink;
    TCaptureEngine engine;
};

class ProjectFileTest : public ::testing::Test {
  protected:
    ProjectFileTest() { home.WriteFile("images/DefaultBackground.bmp", "BM"); }

    // A recorded project of two frames with a caption, saved as Projects/Demo.vqp.
    std::string SaveDemo(Session& s) {
        s.engine.Settings().SetMovieDefaults({40, 90, "Tahoma", 10, "Callout"});
        s.engine.StartNewProject("Demo");
        s.engine.ApplyNewRecordingDefaults(320);
        s.engine.Settings().Project().Folder = "00042";
        s.engine.Settings().Project().Frames = 2;
        s.engine.Settings().Project().Author = "Ann";
        s.engine.Settings().Project().Description = "First\rsecond";
        s.engine.Settings().Project().Info = "a\rb";
        // Called for its side effect: it creates the folder 00042. Loading refuses a project whose
        // data folder does not exist, so the round trips would fail without this line.
        s.engine.Folders().ProjectFolder();
        s.Row(1, 1, 1);
        s.Row(2, 2, 1);
        // The second row of frame 2 makes rows and frames differ: three rows, yet Frames is 2 and
        // the list gets two captions.
        s.Row(2, 2, 2);
        const std::string file = s.engine.Folders().ProjectsFolder() + "Demo.vqp";
        s.engine.ProjectFile().SaveProject(file, s.frames);
        return file;
    }

    ProjectHome home;
};

// Compares the whole file text, so a key that is added, dropped or moved fails here. Background is
// a bare file name in the file, although the settings hold a full path.
TEST_F(ProjectFileTest, NewFileHoldsEveryKeyInOrder) {
    Session s;
    SaveDemo(s);
    const std::string expected =
        "[Main]\r\nFrames=2\r\n"
        "[Project]\r\nName=Demo\r\nFolder=00042\r\nDescription=First<cr>second\r\n"
        "MovieFadeIn=1\r\nMovieFadeOut=1\r\nDisplayScore=1\r\nLoadingScreen=0\r\n"
        "CloseBrowser=0\r\nLoopMovie=0\r\nBackColor=16777215\r\nProjectBuildNumber=0\r\n"
        "Last Export=\r\nJpegQuality=75\r\nClickColor=16777215\r\nShowMouse=1\r\nFPS=10\r\n"
        "KeySpeed=5\r\nPreloader=\r\nGoToURL=0\r\nEndURL=\r\nExportFileName=\r\n"
        "MouseSpeed=90\r\nCaptionSpeed=40\r\nAntialiasText=1\r\nStopButtons=0\r\n"
        "ShowProgressBar=1\r\nPlaybackcontrolpos=6\r\nPlaybackstyle=blue\r\nFrameEffect=0\r\n"
        "Info=a<cr>b\r\nVersion=4\r\nBackedUp=0\r\nExactPictures=1\r\n"
        "[Info]\r\nAuthor=Ann\r\nCopyright=\r\nEmail=\r\nCompany=\r\nWebsite=\r\n"
        "[Captions]\r\nIndent=0\r\nFont=Tahoma\r\nFontSize=10\r\nFontColor=clBlack\r\n"
        "Background=DefaultBackground.bmp\r\n"
        "[Scorm]\r\nPassMark=80\r\nCompletedAtEnd=1\r\n";
    EXPECT_EQ(home.ReadFile("Projects/Demo.vqp"), expected);
    EXPECT_EQ(s.engine.ProjectFile().Path(), home.Path("Projects/Demo.vqp"));
}

TEST_F(ProjectFileTest, SavedProjectOpensAsTheSameTableAndSettings) {
    Session saved;
    const std::string file = SaveDemo(saved);

    Session opened;
    ASSERT_TRUE(opened.Load(file));
    EXPECT_EQ(opened.engine.Settings().Project(), saved.engine.Settings().Project());
    EXPECT_EQ(Cells(opened.frames), Cells(saved.frames));
    EXPECT_EQ(opened.engine.ProjectFile().Path(), file);
    EXPECT_EQ(opened.engine.Capture().LastFrameId(), 2);
    EXPECT_EQ(opened.list.captions, (std::vector<std::string>{"Frame 1", "Frame 2"}));
    // Loading leaves the table indexed by frame number and FrameID; a FindKey by sub-frame needs
    // another index set first.
    EXPECT_EQ(opened.frames.IndexFieldNames(), "FrameNumber;FrameID");
}

// A save into an existing file changes the keys it knows and leaves the rest: the comment line,
// the foreign section and the Custom key stay in place. Keys that were missing are added behind
// the last line of their section, which is why Name follows Info. Only Replace mode drops what the
// engine does not know.
TEST_F(ProjectFileTest, FileIsUpdatedKeyByKey) {
    home.WriteFile("Projects/Demo.vqp",
                   "; by hand\r\n[Plugin]\r\nOwner=someone\r\n[Project]\r\nVersion=3\r\n"
                   "Custom=keep me\r\nInfo=one<cr>two\r\n");
    Session s;
    const std::string file = home.Path("Projects/Demo.vqp");
    home.MakeFolder("Untitled");
    ASSERT_TRUE(s.Load(file));
    EXPECT_EQ(s.engine.Settings().Project().Info, "one\rtwo");
    s.engine.ProjectFile().SaveProject(file, s.frames);
    const std::string text = home.ReadFile("Projects/Demo.vqp");
    // Searching backwards from position 0 can only match at the start, so this tests the beginning
    // of the file and leaves open what follows.
    EXPECT_EQ(text.rfind("; by hand\r\n[Plugin]\r\nOwner=someone\r\n[Project]\r\nVersion=3\r\n"
                         "Custom=keep me\r\nInfo=one<cr>two\r\nName=Untitled\r\n",
                         0),
              0u)
        << text;

    s.engine.ProjectFile().SaveProject(file, s.frames, TProjectFileMode::Replace);
    EXPECT_EQ(home.ReadFile("Projects/Demo.vqp").find("Custom"), std::string::npos);
}

TEST_F(ProjectFileTest, BackgroundResolvesInTheImagesFolder) {
    home.WriteFile("images/Callout.bmp", "BM");
    const std::string images = home.Path("images/");
    const std::pair<std::string, std::string> cases[] = {
        {"Callout.bmp", "Callout.bmp"},
        {"CALLOUT.bmp", "Callout.bmp"},  // written on a system without letter case
        {"missing.bmp", "DefaultBackground.bmp"},
        {"", "DefaultBackground.bmp"},
    };
    // The answer carries the spelling found on disk, not the stored one, so CALLOUT.bmp gives
    // Callout.bmp, which also opens where letter case counts.
    for (const auto& [stored, file] : cases)
        EXPECT_EQ(ResolveBackground(images, stored), images + file) << stored;
}

TEST_F(ProjectFileTest, LineBreaksOfMultiLineKeys) {
    // A carriage return with line feed counts as one break and gives one marker, not two. The kind
    // of break is lost in the file.
    EXPECT_EQ(EncodeLineBreaks("a\r\nb\rc\nd"), "a<cr>b<cr>c<cr>d");
    // Decoding takes only the complete lower-case marker; an upper-case or cut-off one is ordinary
    // text and stays. A decoded break is a single carriage return.
    EXPECT_EQ(DecodeLineBreaks("a<cr>b<CR><cr"), "a\rb<CR><cr");
}

// Each name must be a plain one: the cases try paths that climb out, an absolute path, an empty
// value, a program folder in other letter case, and separators of both kinds. A missing Folder key
// is another matter; such a project loads, as FileIsUpdatedKeyByKey shows.
TEST_F(ProjectFileTest, RefusedNamesLeaveTheOpenProjectUntouched) {
    Session s;
    const std::string demo = SaveDemo(s);
    const TProjectSettings before = s.engine.Settings().Project();
    const auto rowsBefore = Cells(s.frames);

    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Project", "Folder", "../elsewhere"},
        {"Project", "Folder", "/tmp"},
        {"Project", "Folder", ""},
        {"Project", "Folder", "projects"},
        {"Project", "Folder", ".."},
        {"Captions", "Background", "../../etc/passwd"},
        {"Captions", "Background", "a\\b.bmp"},
        {"Project", "Preloader", "../p.bmp"},
    };
    for (const auto& c : cases) {
        home.WriteFile("Projects/Bad.vqp",
                       "[" + std::string(c.section) + "]\r\n" + c.key + "=" + c.value + "\r\n");
        try {
            s.Load(home.Path("Projects/Bad.vqp"));
            ADD_FAILURE() << c.key << "=" << c.value << " was taken";
        } catch (const TProjectFileError& error) {
            EXPECT_EQ(error.Key(), c.key);
            EXPECT_NE(std::string(error.what()).find(c.key), std::string::npos);
        }
        EXPECT_EQ(s.engine.Settings().Project(), before);
        EXPECT_EQ(s.engine.ProjectFile().Path(), demo);
        EXPECT_EQ(Cells(s.frames), rowsBefore);
    }
}

TEST_F(ProjectFileTest, LoadFailingHalfwayLeavesTheOpenProjectUntouched) {
    Session s;
    const std::string demo = SaveDemo(s);
    const TProjectSettings before = s.engine.Settings().Project();
    const auto rowsBefore = Cells(s.frames);
    // Set by hand to a known state, so the size check at the end shows that the failed load did
    // not clear the list.
    s.list.captions = {"Frame 1", "Frame 2"};

    // The folder 00042 exists since SaveDemo, so the load gets past the folder check and fails in
    // the table.
    home.WriteFile("Projects/Broken.vqp", "[Project]\r\nFolder=00042\r\nVersion=3\r\n");
    // Rows 1 and 2 are good and row 3 has a value in a second column that the header does not
    // name, so the error comes after reading has begun. The header is not counted: the fault is
    // reported as row 3, column 2.
    home.WriteFile("Projects/Broken.dta",
                   "\"FrameNumber\",\r\n\"1\",\r\n\"2\",\r\n\"3\",\"x3\"\r\n");
    try {
        s.Load(home.Path("Projects/Broken.vqp"));
        ADD_FAILURE() << "the broken table loaded";
    } catch (const TTableFileError& error) {
        EXPECT_EQ(error.Row(), 3);
        EXPECT_EQ(error.Column(), 2);
    }
    EXPECT_EQ(s.engine.Settings().Project(), before);
    EXPECT_EQ(s.engine.ProjectFile().Path(), demo);
    EXPECT_EQ(Cells(s.frames), rowsBefore);
    EXPECT_EQ(s.list.captions.size(), 2u);
}

// A missing data folder gives a false result and a message to the sink, not an exception. The load
// must not create the folder either, and the one row and the empty path show that the session was
// not touched.
TEST_F(ProjectFileTest, MissingDataFolderIsReportedAndNothingOpens) {
    home.WriteFile("Projects/Lost.vqp", "[Project]\r\nFolder=77777\r\n");
    home.WriteFile("Projects/Lost.dta", "\"FrameNumber\",\r\n\"1\"\r\n");
    Session s;
    s.Row(1, 1, 1);
    EXPECT_FALSE(s.Load(home.Path("Projects/Lost.vqp")));
    EXPECT_EQ(s.sink.messages,
              std::vector<std::string>{"The screenshot directory \"" + home.Path("77777/") +
                                       "\" does not exist for this project"});
    EXPECT_EQ(s.frames.RecordCount(), 1);
    EXPECT_TRUE(s.engine.ProjectFile().Path().empty());
    EXPECT_FALSE(home.Exists("77777"));
}

// The file claims seven frames and the table has five, with FrameIDs 11 to 15. The count is taken
// from the rows, and the last id from the highest FrameID.
TEST_F(ProjectFileTest, FrameCountFollowsTheTableWhenTheKeyClaimsMore) {
    std::string table = "\"FrameNumber\",\"FrameID\",\"SubframeID\",\r\n";
    for (int n = 1; n <= 5; ++n)
        table += "\"" + std::to_string(n) + "\",\"" + std::to_string(n + 10) + "\",\"1\",\r\n";
    home.WriteFile("Projects/Five.vqp", "[Main]\r\nFrames=7\r\n[Project]\r\nFolder=5f\r\n");
    home.WriteFile("Projects/Five.dta", table);
    home.MakeFolder("5f");
    Session s;
    ASSERT_TRUE(s.Load(home.Path("Projects/Five.vqp")));
    EXPECT_EQ(s.engine.Settings().Project().Frames, 5);
    EXPECT_EQ(s.list.captions.size(), 5u);
    // The ids run above the count: the next recorded frame must not reuse one.
    EXPECT_EQ(s.engine.Capture().LastFrameId(), 15);
}

// Frame numbers are only an order: 1000000000 becomes 1 and 2147483647, the largest 32-bit int,
// becomes 2. Rows that share a number stay together, so three rows make two frames. FrameID is not
// renumbered, because it ties a frame to its files: new frame 1 still uses those numbered 3.
TEST_F(ProjectFileTest, FarFrameNumbersAreNumberedInMovieOrderAndKeepTheirFiles) {
    home.WriteFile("Projects/Far.vqp", "[Main]\r\nFrames=2147483647\r\n[Project]\r\nFolder=ff\r\n");
    home.WriteFile("Projects/Far.dta",
                   "\"FrameNumber\",\"FrameID\",\"SubframeID\",\r\n"
                   "\"2147483647\",\"4\",\"1\",\r\n\"1000000000\",\"3\",\"1\",\r\n"
                   "\"1000000000\",\"3\",\"2\"\r\n");
    home.MakeFolder("ff");
    Session s;
    ASSERT_TRUE(s.Load(home.Path("Projects/Far.vqp")));
    EXPECT_EQ(s.engine.Settings().Project().Frames, 2);
    EXPECT_EQ(s.list.captions.size(), 2u);
    std::vector<std::vector<int>> rows;
    for (s.frames.First(); !s.frames.Eof(); s.frames.Next()) {
        rows.push_back({s.frames.Field(TFrameField::FrameNumber).AsInteger(),
                        s.frames.Field(TFrameField::FrameID).AsInteger(),
                        s.frames.Field(TFrameField::SubFrameID).AsInteger()});
    }
    EXPECT_EQ(rows, (std::vector<std::vector<int>>{{1, 3, 1}, {1, 3, 2}, {2, 4, 1}}));
    // Each frame's files are still those of its FrameID.
    EXPECT_EQ(FrameFileNumber(s.engine.Operations(), 1), 3);
    EXPECT_EQ(FrameFileNumber(s.engine.Operations(), 2), 4);
}

// A header alone and a file of no bytes both count as a table without rows. The seven claimed
// frames must not be filled in from the project file, as happens when there is no table file at
// all.
TEST_F(ProjectFileTest, TableWithoutRowsOpensWithoutFrames) {
    for (const char* table : {"\"FrameNumber\",\"FrameID\",\r\n", ""}) {
        home.WriteFile("Projects/None.vqp", "[Main]\r\nFrames=7\r\n[Project]\r\nFolder=nf\r\n");
        home.WriteFile("Projects/None.dta", table);
        home.MakeFolder("nf");
        Session s;
        ASSERT_TRUE(s.Load(home.Path("Projects/None.vqp")));
        EXPECT_EQ(s.engine.Settings().Project().Frames, 0);
        EXPECT_TRUE(s.list.captions.empty());
    }
}

// The hook throws at one step of the save to stand for a full disk. At the first two steps the old
// files are still in place, while at TableReplaced the new table already lies next to the old
// project file. That mix gives Author Ann with the new rows, and it can be opened since the frame
// count follows the table.
TEST_F(ProjectFileTest, InterruptedSaveLeavesAProjectThatOpens) {
    const TSaveStep steps[] = {TSaveStep::TableStaged, TSaveStep::ProjectStaged,
                               TSaveStep::TableReplaced};
    for (const TSaveStep failAt : steps) {
        Session s;
        const std::string file = SaveDemo(s);
        const TProjectSettings oldSettings = s.engine.Settings().Project();
        const auto oldRows = Cells(s.frames);

        s.engine.Settings().Project().Author = "Changed";
        s.Row(3, 3, 1);
        const auto newRows = Cells(s.frames);
        s.engine.ProjectFile().SetSaveStepHook([failAt](TSaveStep step) {
            if (step == failAt)
                throw TFileError("disk", "No space left on device");
        });
        EXPECT_THROW(s.engine.ProjectFile().SaveProject(file, s.frames), TFileError);

        Session reopened;
        ASSERT_TRUE(reopened.Load(file)) << static_cast<int>(failAt);
        EXPECT_EQ(reopened.engine.Settings().Project().Author, "Ann");
        EXPECT_EQ(Cells(reopened.frames), failAt == TSaveStep::TableReplaced ? newRows : oldRows);
        // Nothing is left beside the project's own files.
        std::vector<std::string> names;
        // Looked at after the load, so the rule covers the failed save and the reopening together.
        // Sorting is needed because a directory iterator gives no fixed order.
        for (const auto& entry : std::filesystem::directory_iterator(home.Path("Projects")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Demo.dta", "Demo.vqp"}));
    }
}

// Neither of the two characters exists in Windows-1256. The save goes through all the same, and
// its report names each field that lost something: first the setting Author, then the table column
// Transition.
TEST_F(ProjectFileTest, LostCharactersAreReportedByField) {
    Session s;
    const std::string file = SaveDemo(s);
    s.engine.Settings().Project().Author = "漢";
    s.frames.First();
    s.frames.Edit();
    s.frames.Field(TFrameField::Transition).SetString("→");
    s.frames.Post();
    const TSaveReport report = s.engine.ProjectFile().SaveProject(file, s.frames);
    EXPECT_EQ(report.lostCharacterFields, (std::vector<std::string>{"Author", "Transition"}));
}

// The hand-written fixture of generation 2: frame 1 keeps its caption in its
// frame row, as text; frame 2 has a click box of that generation and an
// Arabic transition name.
TEST_F(ProjectFileTest, LegacyGenerationTwoProjectOpensConverted) {
    home.CopyFixture("legacy_v2");
    home.MakeFolder("12345");
    home.WriteFile("images/Callout.bmp", "BM");
    Session s;
    const std::string file = home.Path("Projects/Legacy.vqp");
    ASSERT_TRUE(s.Load(file));
    EXPECT_EQ(s.engine.Settings().Project().Version, kVersionConverted);
    EXPECT_EQ(s.engine.Settings().Project().Name, "Legacy Demo");
    EXPECT_EQ(s.engine.Settings().Project().Background, home.Path("images/Callout.bmp"));
    EXPECT_EQ(s.frames.RecordCount(), 4);

    // FindKey takes its values in the order of the index fields. The load leaves
    // FrameNumber;FrameID, under which {1, 2} would ask for FrameID 2 rather than sub-frame 2.
    s.frames.SetIndexFieldNames("FrameNumber;SubFrameID");
    ASSERT_TRUE(s.frames.FindKey({1, 1}));
    // The caption has moved out of the frame row into a row of its own, sub-frame 2, so
    // Description here must be null.
    EXPECT_TRUE(s.frames.Field(TFrameField::Description).IsNull());
    EXPECT_EQ(s.frames.Field(TFrameField::MouseX).AsInteger(), 300);
    ASSERT_TRUE(s.frames.FindKey({1, 2}));
    EXPECT_EQ(s.frames.Field(TFrameField::Type).AsInteger(),
              static_cast<int>(TObjectKind::Caption));
    EXPECT_EQ(s.frames.Field(TFrameField::Image).AsString(), "Callout.bmp");
    EXPECT_EQ(s.frames.Field(TFrameField::Timing).AsInteger(), 28);  // 1.4 x 20 characters
    TCaption caption;
    caption.LoadFromBlob(s.frames.Field(TFrameField::Description).AsBytes());
    // Twenty characters with the quotes, spaces and percent sign, the number behind the timing of
    // 28.
    EXPECT_EQ(caption.PlainText(), "Click \"OK\" now, 100%");
    EXPECT_NE(s.frames.Field(TFrameField::Description).AsBytes().find("Tahoma"), std::string::npos);

    ASSERT_TRUE(s.frames.FindKey({2, 1}));
    EXPECT_EQ(ReadTransition(s.frames.Field(TFrameField::Transition).AsString()),
              TTransition::FadeInOut);
    EXPECT_TRUE(s.frames.Field(TFrameField::MouseActive).AsBoolean());  // "T"
    EXPECT_FALSE(s.frames.Field(TFrameField::AudioPause).AsBoolean());  // "f"
    ASSERT_TRUE(s.frames.FindKey({2, 2}));
    EXPECT_EQ(s.frames.Field(TFrameField::Action).AsInteger(),
              static_cast<int>(TFrameAction::OpenUrl));
    EXPECT_EQ(s.frames.Field(TFrameField::Transparency).AsInteger(), 100);
    // For a box that opens an address, the address is kept in the Transition field. It ends in an
    // incomplete percent escape, which must come through as it is.
    EXPECT_EQ(s.frames.Field(TFrameField::Transition).AsString(), "http://example.org/a?b=1%2");
    EXPECT_EQ(s.frames.Field(TFrameField::UniqueID).AsInteger(), 555);

    // Saved again it is a generation 3 project with the 6-bit Description.
    const auto converted = Cells(s.frames);
    s.engine.ProjectFile().SaveProject(file, s.frames);
    EXPECT_NE(home.ReadFile("Projects/Legacy.vqp").find("[Plugin]\r\nOwner=kept as it is"),
              std::string::npos);
    Session again;
    ASSERT_TRUE(again.Load(file));
    EXPECT_EQ(again.engine.Settings().Project().Version, kVersionConverted);
    again.frames.SetIndexFieldNames("FrameNumber;SubFrameID");
    s.frames.SetIndexFieldNames("FrameNumber;SubFrameID");
    EXPECT_EQ(Cells(again.frames), Cells(s.frames));
}

// The hand-written fixture of a project without a frames table file.
TEST_F(ProjectFileTest, ProjectWithoutTableFileOpensFromItsFrameSections) {
    home.CopyFixture("no_table");
    Session s;
    const std::string file = home.Path("Projects/Old.vqp");
    ASSERT_TRUE(s.Load(file));
    ASSERT_EQ(s.frames.RecordCount(), 3);
    // What one loaded row must hold. Timing is a TValue, so that a cell without a value can be
    // told from 0.
    struct Expected {
        int frameId;
        int mouseX;
        int mouseY;
        bool active;
        std::string transition;
        TValue timing;
    };
    const Expected rows[] = {
        {7, 120, 80, true, "Fade Out Only", 150},
        {2, 800, 600, false, "Fade In & Out", TValue{}},  // no section: the defaults
        {3, 800, 600, false, "إبهت في خارج", TValue{}},
    };
    s.frames.SetIndexFieldNames("FrameNumber");
    for (int n = 1; n <= 3; ++n) {
        const Expected& e = rows[n - 1];
        ASSERT_TRUE(s.frames.FindKey({n}));
        EXPECT_EQ(s.frames.Field(TFrameField::FrameID).AsInteger(), e.frameId) << n;
        EXPECT_EQ(s.frames.Field(TFrameField::SubFrameID).AsInteger(), 1);
        EXPECT_EQ(s.frames.Field(TFrameField::MouseX).AsInteger(), e.mouseX);
        EXPECT_EQ(s.frames.Field(TFrameField::MouseY).AsInteger(), e.mouseY);
        EXPECT_EQ(s.frames.Field(TFrameField::Active).AsBoolean(), e.active);
        EXPECT_EQ(s.frames.Field(TFrameField::Transition).AsString(), e.transition);
        EXPECT_EQ(s.frames.Field(TFrameField::Timing).Value(), e.timing);
        EXPECT_EQ(s.frames.Field(TFrameField::Name).AsString(), "Frame " + std::to_string(n));
    }
    // Frame 1 has FrameID 7, so the highest id is 7 although the last row has 3.
    EXPECT_EQ(s.engine.Capture().LastFrameId(), 7);
    // Without the key its movie is built as it always was.
    EXPECT_FALSE(s.engine.Settings().Project().ExactPictures);

    // Saved, it has its table file and opens from it as the same table.
    home.MakeFolder("OldShots");
    s.engine.ProjectFile().SaveProject(file, s.frames);
    ASSERT_TRUE(home.Exists("Projects/Old.dta"));
    Session again;
    ASSERT_TRUE(again.Load(file));
    again.frames.SetIndexFieldNames("FrameNumber");
    EXPECT_EQ(Cells(again.frames), Cells(s.frames));
}

// No Damaged.dta is written, so the rows have to come from the project text. A count of 2000000000
// is then refused instead of being filled with default rows, whereas with a table file the rows
// decide. A fault inside a section is reported as section and key, Frame-2/data11.
TEST_F(ProjectFileTest, DamagedFrameSectionsAreRefused) {
    const std::pair<std::string, std::string> cases[] = {
        {"[Main]\r\nFrames=2000000000\r\n", "Frames"},
        {"[Main]\r\nFrames=2\r\n[Frame-2]\r\ndata11=abc\r\n", "Frame-2/data11"},
    };
    for (const auto& [text, key] : cases) {
        home.WriteFile("Projects/Damaged.vqp", text);
        Session s;
        try {
            s.Load(home.Path("Projects/Damaged.vqp"));
            ADD_FAILURE() << key;
        } catch (const TProjectFileError& error) {
            EXPECT_EQ(error.Key(), key);
        }
    }
}

TEST_F(ProjectFileTest, SavingRefusesADataFolderNameThatLeadsOut) {
    Session s;
    s.Row(1, 1, 1);
    s.engine.Settings().Project().Folder = "../out";
    const std::string file = s.engine.Folders().ProjectsFolder() + "X.vqp";
    // The name is checked before the project file is written, so no X.vqp is left behind.
    EXPECT_THROW(s.engine.ProjectFile().SaveProject(file, s.frames), TProjectFileError);
    EXPECT_FALSE(home.Exists("Projects/X.vqp"));
    // An empty folder name is saved as the project's name.
    s.engine.Settings().Project().Folder.clear();
    s.engine.Settings().Project().Name = "Named";
    s.engine.ProjectFile().SaveProject(file, s.frames);
    // The name filled in also keeps the file loadable, since a file with an empty Folder key is
    // refused.
    EXPECT_NE(home.ReadFile("Projects/X.vqp").find("Folder=Named\r\n"), std::string::npos);
}

}  // namespace
}  // namespace vidlomar
