/*
 * Checks where the engine finds, names and deletes project folders, and also the per-user values,
 * font colours and start values it keeps. Each test has a fresh engine: it sets the folder name or
 * the open file's path there and then calls Folders(), whose answers depend on both. The fixture
 * is built around deleting: it puts files of the program and of another project into the home
 * folder, and several tests end by checking that these still exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/capture_engine.h"
#include "project/color_text.h"
#include "project/project_file_error.h"
#include "settings/user_registry.h"
#include "store/project_home.h"

namespace vidlomar {
namespace {

using testing::ProjectHome;
namespace fs = std::filesystem;

class ProjectFoldersTest : public ::testing::Test {
  protected:
    ProjectFoldersTest() {
        // What must survive every delete: the rest of the program folder.
        home.WriteFile("reelPrefs.ini", "[Main]\r\n");
        home.WriteFile("images/DefaultBackground.bmp", "BM");
        home.WriteFile("Projects/Other.vqp", "[Project]\r\nFolder=99999\r\n");
        home.WriteFile("99999/frame1.vqz", "other");
    }
    // A project file naming `folder`, and that folder with two files.
    std::string Project(const std::string& name, const std::string& folder) {
        home.WriteFile("Projects/" + name + ".vqp", "[Project]\r\nFolder=" + folder + "\r\n");
        home.WriteFile("Projects/" + name + ".dta", "\"FrameNumber\",\r\n");
        // A folder name that is empty or holds a slash is only written into the project file, so a
        // test of a bad name makes such a folder itself.
        if (!folder.empty() && folder.find('/') == std::string::npos) {
            home.WriteFile(folder + "/frame1.vqz", "x");
            home.WriteFile(folder + "/Frame1.mp3", "x");
        }
        return home.Path("Projects/" + name + ".vqp");
    }
    void ExpectOthersUntouched() {
        EXPECT_TRUE(home.Exists("reelPrefs.ini"));
        EXPECT_TRUE(home.Exists("images/DefaultBackground.bmp"));
        EXPECT_TRUE(home.Exists("Projects/Other.vqp"));
        EXPECT_TRUE(home.Exists("99999/frame1.vqz"));
    }

    // Declared before the engine, so the home folder is there when the engine starts up; its first
    // Background already points into it.
    ProjectHome home;
    TCaptureEngine engine;
};

TEST_F(ProjectFoldersTest, FoldersLieInTheProgramFolder) {
    EXPECT_EQ(engine.Folders().ProjectsFolder(), home.Path("Projects/"));
    EXPECT_EQ(engine.Folders().ImagesFolder(), home.Path("images/"));
    EXPECT_EQ(engine.Folders().GraphicsFolder(), home.Path("graphics/"));
    engine.Settings().Project().Folder = "12345";
    // Asking for the folder also creates it. A name that is empty, climbs out or is one of the
    // program's own folders is refused with an exception.
    EXPECT_EQ(engine.Folders().ProjectFolder(), home.Path("12345/"));
    EXPECT_TRUE(fs::is_directory(home.Path("12345")));
    for (const char* bad : {"", "..", "../x", "images"}) {
        engine.Settings().Project().Folder = bad;
        EXPECT_THROW(engine.Folders().ProjectFolder(), TProjectFileError) << bad;
    }
}

TEST_F(ProjectFoldersTest, NewFolderNameSkipsNamesInUse) {
    home.MakeFolder("00007");
    home.WriteFile("00042", "a file, not a folder");
    // Numbers are padded to five digits: 7 gives 00007, taken by a folder, and 42 gives 00042,
    // taken by a plain file. 123456 is free and keeps all six digits.
    const int numbers[] = {7, 42, 123456};
    size_t next = 0;
    engine.Folders().SetFolderNumberSource([&] { return numbers[next++]; });
    engine.Folders().NewFolderName();
    EXPECT_EQ(engine.Settings().Project().Folder, "123456");
    next = 0;
    fs::remove_all(home.Path("00007"));
    engine.Folders().NewFolderName();
    EXPECT_EQ(engine.Settings().Project().Folder, "00007");
}

// An empty name or untitled, in either letter case, counts as no name, and the display takes the
// project file's base name instead, File for File.vqp. The export name works differently: a given
// ExportFileName wins, else the project's name is used as it stands, even untitled or empty.
TEST_F(ProjectFoldersTest, DisplayAndExportNames) {
    const struct {
        const char* name;
        const char* file;
        const char* exportFile;
        const char* display;
        const char* exportName;
    } cases[] = {
        {"Demo", "/p/Projects/File.vqp", "", "Demo", "Demo"},
        {"untitled", "/p/Projects/File.vqp", "movie", "File", "movie"},
        {"Untitled", "/p/Projects/File.vqp", "", "File", "Untitled"},
        {"", "/p/Projects/File.vqp", "", "File", ""},
        {"untitled", "", "", "", "untitled"},
    };
    for (const auto& c : cases) {
        engine.Settings().Project().Name = c.name;
        engine.ProjectFile().SetPath(c.file);
        engine.Settings().Project().ExportFileName = c.exportFile;
        EXPECT_EQ(engine.ProjectFile().ProjectDisplayName(), c.display) << c.name << " " << c.file;
        EXPECT_EQ(engine.Settings().ExportName(), c.exportName) << c.name;
    }
}

TEST_F(ProjectFoldersTest, DeleteProjectRemovesItsFilesAndNothingElse) {
    const std::string file = Project("Demo", "11111");
    home.WriteFile("Projects/Demo.bak", "kept");
    EXPECT_TRUE(engine.Folders().DeleteProject(file));
    EXPECT_FALSE(home.Exists("11111"));
    EXPECT_FALSE(home.Exists("Projects/Demo.vqp"));
    EXPECT_FALSE(home.Exists("Projects/Demo.dta"));
    // Only the .vqp, the .dta and the data folder go with the project; another file that merely
    // shares the name stays.
    EXPECT_TRUE(home.Exists("Projects/Demo.bak"));
    ExpectOthersUntouched();

    EXPECT_FALSE(engine.Folders().DeleteProject(home.Path("Projects/Missing.vqp")));
    const std::string noFolder = Project("NoFolder", "");
    // Without a folder name the result is false and the project file stays too.
    EXPECT_FALSE(engine.Folders().DeleteProject(noFolder));
    EXPECT_TRUE(home.Exists("Projects/NoFolder.vqp"));
}

TEST_F(ProjectFoldersTest, DeleteProjectRefusesWhatLiesOutsideItsDataFolder) {
    // A folder name that leads out, one that holds a folder, one that is a link.
    const std::string outside = Project("Outside", "../victim");
    home.WriteFile("../victim/keep.txt", "x");
    EXPECT_THROW(engine.Folders().DeleteProject(outside), TProjectFileError);
    EXPECT_TRUE(fs::exists(home.Path("../victim/keep.txt")));
    fs::remove_all(home.Path("../victim"));

    const std::string nested = Project("Nested", "22222");
    // The folder is looked through before the first file is removed, so with a subfolder in it
    // frame1.vqz and the project file are both still there.
    home.WriteFile("22222/sub/inner.txt", "x");
    EXPECT_THROW(engine.Folders().DeleteProject(nested), TFileError);
    EXPECT_TRUE(home.Exists("22222/frame1.vqz"));
    EXPECT_TRUE(home.Exists("Projects/Nested.vqp"));

    const std::string linked = Project("Linked", "33333");
    fs::remove_all(home.Path("33333"));
    // The link stands where the data folder was and leads to the other project's files; following
    // it would delete those.
    fs::create_directory_symlink(home.Path("99999"), home.Path("33333"));
    EXPECT_THROW(engine.Folders().DeleteProject(linked), TFileError);
    EXPECT_TRUE(home.Exists("Projects/Linked.vqp"));
    ExpectOthersUntouched();
}

TEST_F(ProjectFoldersTest, DeleteProjectKeepsAFolderTheOpenProjectUses) {
    // A copied project file names the open project's folder.
    engine.ProjectFile().SetPath(Project("Open", "44444"));
    engine.Settings().Project().Folder = "44444";
    const std::string copy = Project("Copy", "44444");
    // The result is true although only the copy's project file goes: its folder stays because the
    // open project names the same one.
    EXPECT_TRUE(engine.Folders().DeleteProject(copy));
    EXPECT_FALSE(home.Exists("Projects/Copy.vqp"));
    EXPECT_TRUE(home.Exists("44444/frame1.vqz"));
    // Its own file takes the folder with it.
    EXPECT_TRUE(engine.Folders().DeleteProject(engine.ProjectFile().Path()));
    EXPECT_FALSE(home.Exists("44444"));
}

// Clearing removes the folder itself, not just its files, and unlike ProjectFolder() does not
// create a missing one. A false result means nothing was done, as with an empty name or no folder;
// a name that climbs out throws.
TEST_F(ProjectFoldersTest, ClearProjectFolderNeverReachesTheProgramFolder) {
    engine.Settings().Project().Folder = "";
    EXPECT_FALSE(engine.Folders().ClearProjectFolder());
    engine.Settings().Project().Folder = "..";
    EXPECT_THROW(engine.Folders().ClearProjectFolder(), TProjectFileError);
    engine.Settings().Project().Folder = "55555";
    EXPECT_FALSE(engine.Folders().ClearProjectFolder());  // not there: nothing to do
    EXPECT_FALSE(home.Exists("55555"));
    home.WriteFile("55555/frame1.vqz", "x");
    EXPECT_TRUE(engine.Folders().ClearProjectFolder());
    EXPECT_FALSE(home.Exists("55555"));
    engine.Settings().Project().Folder = "99999";
    EXPECT_FALSE(engine.Folders().RemoveDataFolder("99999"));  // the open project's own
    EXPECT_THROW(engine.Folders().RemoveDataFolder("../99999"), TFileError);
    ExpectOthersUntouched();
}

TEST_F(ProjectFoldersTest, PerUserValues) {
    EXPECT_TRUE(engine.UserFlags().CompleteRebuild());  // no registry: rebuild
    const std::string path = home.Path("config/Vidlomar.conf");
    {
        // This registry is gone at the end of the block, so what the second one reads must have
        // reached the file.
        TUserRegistry registry(path);
        engine.SetUserRegistry(&registry);
        registry.WriteInteger("LastAlignment", 2);
        EXPECT_TRUE(engine.UserFlags().CompleteRebuild());
        engine.UserFlags().SetCompleteRebuild(false);
        // Names that mean something in an INI line.
        for (const char* name : {"[x].vqp", "a=b.vqp", "50%;#.vqp", " padded.vqp"})
            engine.UserFlags().MarkClosedUnsaved(home.Path("Projects/") + name);
        engine.UserFlags().MarkClosedUnsaved("Plain.vqp");
        engine.UserFlags().ClearClosedUnsaved("Plain.vqp");
    }
    TUserRegistry reread(path);
    engine.SetUserRegistry(&reread);
    EXPECT_FALSE(engine.UserFlags().CompleteRebuild());
    EXPECT_EQ(reread.ReadInteger("LastAlignment"), 2);
    for (const char* name : {"[x].vqp", "a=b.vqp", "50%;#.vqp", " padded.vqp"})
        EXPECT_TRUE(engine.UserFlags().WasClosedUnsaved(name)) << name;
    EXPECT_FALSE(engine.UserFlags().WasClosedUnsaved("Plain.vqp"));
    EXPECT_FALSE(engine.UserFlags().WasClosedUnsaved("x].vqp"));
    // The registry is a local and dies before the fixture's engine, so the engine has to let go of
    // it first.
    engine.SetUserRegistry(nullptr);
}

TEST_F(ProjectFoldersTest, FontColorNamesAndValues) {
    // Asking for the name fills an empty FontColor with clBlack, so the two lines must stay in
    // this order; at program start the field is empty.
    EXPECT_EQ(engine.Settings().FontColorName(), "clBlack");
    EXPECT_EQ(engine.Settings().Project().FontColor, "clBlack");
    // Values hold red in the lowest byte, so clRed is 0x0000FF and clNavy 0x800000. Letter case
    // does not matter, and numbers are decimal or hex behind a dollar sign. The limit is 0xFFFFFF,
    // so $1000000 is one too many; a negative number, the system colour clBtnFace and a name
    // without cl give no colour either.
    const std::pair<const char*, std::optional<uint32_t>> cases[] = {
        {"clRed", 0x0000FF},         {"CLNAVY", 0x800000},
        {"$00FF00", 0x00FF00},       {"$000000", 0},
        {"16777215", 0xFFFFFF},      {"clBtnFace", std::nullopt},
        {"-16777201", std::nullopt}, {"$1000000", std::nullopt},
        {"red", std::nullopt},
    };
    for (const auto& [text, color] : cases)
        EXPECT_EQ(ParseColorText(text), color) << text;
    EXPECT_EQ(ColorText(0x0000FF), "$0000FF");
    engine.Settings().Project().FontColor = "clNoSuchColour";
    // An unknown name falls back to 0, which is black.
    EXPECT_EQ(engine.Settings().FontColorValue(), 0u);
}

// A new recording splits the settings in two. Author, BackColor, ShowMouse and FPS stay as the
// open project had them, while name, folder, path, description, frame count and version are set
// afresh, and Font goes from Other back to the movie default Tahoma.
TEST_F(ProjectFoldersTest, NewRecordingKeepsWhatTheOpenProjectSet) {
    engine.Settings().SetMovieDefaults({40, 90, "Tahoma", 12, "Callout"});
    EXPECT_EQ(engine.Settings().Project().Font, "Tahoma");
    EXPECT_EQ(engine.Settings().Project().FontSize, 12);
    engine.Settings().Project().Author = "Kept";
    engine.Settings().Project().BackColor = 0x123456;
    engine.Settings().Project().ShowMouse = false;
    engine.Settings().Project().FPS = 7;
    engine.Settings().Project().Version = 3;
    engine.Settings().Project().Frames = 9;
    engine.Settings().Project().Font = "Other";
    engine.ProjectFile().SetPath("/somewhere/Old.vqp");
    engine.Settings().Project().Description = "old";

    engine.StartNewProject();
    engine.ApplyNewRecordingDefaults(374);
    EXPECT_EQ(engine.Settings().Project().Name, "untitled");
    EXPECT_GE(engine.Settings().Project().Folder.size(), 5u);
    EXPECT_EQ(engine.Settings().Project().Folder.find_first_not_of("0123456789"),
              std::string::npos);
    EXPECT_TRUE(engine.ProjectFile().Path().empty());
    EXPECT_TRUE(engine.Settings().Project().Description.empty());
    EXPECT_EQ(engine.Settings().Project().Author, "Kept");
    EXPECT_EQ(engine.Settings().Project().BackColor, 0x123456);
    EXPECT_FALSE(engine.Settings().Project().ShowMouse);
    EXPECT_EQ(engine.Settings().Project().FPS, 7);
    EXPECT_EQ(engine.Settings().Project().Frames, 0);
    EXPECT_EQ(engine.Settings().Project().Font, "Tahoma");
    EXPECT_EQ(engine.Settings().Project().MouseSpeed, 90);
    EXPECT_EQ(engine.Settings().Project().CaptionSpeed, 40);
    EXPECT_EQ(engine.Settings().Project().Version, kVersionRecorded);
    EXPECT_EQ(engine.Settings().Project().Playbackstyle, "blue");
    EXPECT_EQ(engine.Capture().InsertAt(), -1);
    EXPECT_EQ(engine.Capture().NextFrameNumber(), 1);
    // 374 still gives blue and 375 gives steel, so the pair pins the limit between them.
    engine.ApplyNewRecordingDefaults(375);
    EXPECT_EQ(engine.Settings().Project().Playbackstyle, "steel");

    engine.StartNewProject("FromCommandLine");
    EXPECT_EQ(engine.Settings().Project().Name, "FromCommandLine");
}

// Nothing has been called on this engine yet, so these are the values before any project or movie
// default is applied.
TEST_F(ProjectFoldersTest, ProgramStartValues) {
    const TProjectSettings& p = engine.Settings().Project();
    EXPECT_TRUE(p.MovieFadeIn && p.MovieFadeOut && p.DisplayScore && p.ShowMouse);
    EXPECT_FALSE(p.LoadingScreen || p.CloseBrowser || p.LoopMovie || p.GoToURL);
    EXPECT_EQ(p.BackColor, 0xFFFFFF);
    EXPECT_EQ(p.ClickColor, 0xFFFFFF);
    EXPECT_EQ(p.ProjectBuildNumber, 0);
    EXPECT_EQ(p.JpegQuality, 75);
    EXPECT_EQ(p.FPS, 10);
    EXPECT_TRUE(p.FontColor.empty());
    EXPECT_EQ(p.Background, home.Path("images/DefaultBackground.bmp"));
}

}  // namespace
}  // namespace vidlomar
