/*
 * Builds small program folders, runs CleanUpProjects on them and checks which files and folders
 * are left. A file in a data folder is judged by the frame ids in the table of the project that
 * names the folder; a numbered folder no project names is removed whole. Much of the checking is
 * about what must stay: other file types, other folder names, links, and folders whose project
 * cannot be read.
 */
#include "projectlist/project_cleanup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "engine/capture_engine.h"
#include "frames/frames.h"
#include "store/project_home.h"
#include "tablefile/frames_table_file.h"

namespace vidlomar {
namespace {

using testing::ProjectHome;
namespace fs = std::filesystem;

class CleanUpTest : public ::testing::Test {
  protected:
    // A project using `folder` whose frames table has rows with these ids.
    void Project(const std::string& name, const std::string& folder,
                 std::initializer_list<int> frameIds) {
        const std::string file = "Projects/" + name + ".vqp";
        home.WriteFile(file, "[Project]\r\nFolder=" + folder + "\r\n");
        TFrames table;
        table.Open();
        // Numbers run 1, 2, 3 whatever the ids are: ids {1, 3} get the numbers 1 and 2. Tests can
        // thus tell whether files are matched by id or by number.
        int number = 0;
        for (int id : frameIds) {
            table.Append();
            table.Field(TFrameField::FrameID).SetInteger(id);
            table.Field(TFrameField::FrameNumber).SetInteger(++number);
            table.Field(TFrameField::SubFrameID).SetInteger(1);
            table.Post();
        }
        // Takes the path of the project file, not one of the table.
        SaveFramesTable(table, home.Path(file));
    }

    ProjectHome home;
    TCaptureEngine engine;
};

TEST_F(CleanUpTest, NothingToRecover) {
    Project("One", "11111", {1, 2});
    home.WriteFile("11111/frame1.vqz", "x");
    home.WriteFile("11111/Frame2.mp3", "x");
    // A folder such as images is no data folder and must not be counted as an unused one.
    home.WriteFile("images/DefaultBackground.bmp", "BM");
    const TCleanUpReport report = CleanUpProjects(engine.Folders());
    EXPECT_EQ(CleanUpMessage(report), "0.0 meg recovered from 0 projects. 0 files failed.");
    EXPECT_TRUE(home.Exists("11111/frame1.vqz"));
    EXPECT_TRUE(home.Exists("11111/Frame2.mp3"));
}

TEST_F(CleanUpTest, RemovesExactlyTheOrphanedFrameFiles) {
    // With ids 1 and 3 the row numbers are 1 and 2, so a match by number would wrongly keep frame
    // 2 and delete Frame3.mp3.
    Project("One", "11111", {1, 3});
    const std::string big(1024000 * 2 + 5, 'x');
    // No row has the id 9, yet frame9.bmp stays: a frame-like name is not enough, the file type
    // counts too.
    for (const char* kept :
         {"frame1.vqz", "Frame3.mp3", "frame9.bmp", "shot.jpg", "logo.png", "frame1.vqq"}) {
        home.WriteFile(std::string("11111/") + kept, "k");
    }
    home.WriteFile("11111/Frame2.mp3", big);  // a deleted frame's audio
    home.WriteFile("11111/frame2.vqz", "d");
    home.WriteFile("11111/frame13.vqz", "d");  // "frame1" is no prefix match

    const TCleanUpReport report = CleanUpProjects(engine.Folders());
    // The audio has 2,048,005 bytes and the two .vqz files one each, which makes 2,048,007, shown
    // as 2.0 meg.
    EXPECT_EQ(report.FreedBytes, big.size() + 2);
    EXPECT_EQ(CleanUpMessage(report), "2.0 meg recovered from 1 projects. 0 files failed.");
    for (const char* gone : {"Frame2.mp3", "frame2.vqz", "frame13.vqz"})
        EXPECT_FALSE(home.Exists(std::string("11111/") + gone)) << gone;
    for (const char* kept :
         {"frame1.vqz", "Frame3.mp3", "frame9.bmp", "shot.jpg", "logo.png", "frame1.vqq"}) {
        EXPECT_TRUE(home.Exists(std::string("11111/") + kept)) << kept;
    }
}

TEST_F(CleanUpTest, RemovesUnusedDataFoldersOnly) {
    Project("One", "11111", {1});
    home.WriteFile("11111/frame1.vqz", "x");
    home.WriteFile("22222/frame1.vqz", "x");
    home.WriteFile("22222/frame2.vqz", "x");
    home.MakeFolder("33333");
    // Letters1 and 12a34 are not all digits, so they are not taken for data folders although they
    // hold frame files.
    for (const char* kept : {"images/frame5.vqz", "graphics/frame5.vqz", "Projects/autobackup.sqz",
                             "Letters1/frame5.vqz", "12a34/frame5.vqz", "reelPrefs.ini"}) {
        home.WriteFile(kept, "x");
    }

    const TCleanUpReport report = CleanUpProjects(engine.Folders());
    // The two removed folders count as projects here, the empty 33333 included.
    EXPECT_EQ(CleanUpMessage(report), "0.0 meg recovered from 2 projects. 0 files failed.");
    EXPECT_FALSE(home.Exists("22222"));
    EXPECT_FALSE(home.Exists("33333"));
    EXPECT_TRUE(home.Exists("11111/frame1.vqz"));
    for (const char* kept : {"images/frame5.vqz", "graphics/frame5.vqz", "Projects/autobackup.sqz",
                             "Letters1/frame5.vqz", "12a34/frame5.vqz", "reelPrefs.ini"}) {
        EXPECT_TRUE(home.Exists(kept)) << kept;
    }
}

TEST_F(CleanUpTest, NeverFollowsLinks) {
    testing::TempFolder outside;  // stands for any folder beyond the program folder
    const std::string elsewhere = outside.File("frame7.vqz");
    std::ofstream(elsewhere) << "keep";
    Project("One", "11111", {1});
    // create_symlink does not create missing parent folders, so 11111 has to exist first.
    home.MakeFolder("11111");
    // Apart from being links, both would be removed: no row has the id 7, and no project names
    // 44444. The links themselves must stay, and so must what they point to.
    fs::create_symlink(elsewhere, home.Path("11111/frame7.vqz"));
    fs::create_directory_symlink(outside.Path(), home.Path("44444"));

    CleanUpProjects(engine.Folders());
    EXPECT_TRUE(fs::exists(elsewhere));
    EXPECT_TRUE(fs::is_symlink(home.Path("11111/frame7.vqz")));
    EXPECT_TRUE(fs::is_symlink(home.Path("44444")));
}

TEST_F(CleanUpTest, LeavesFoldersItCannotAccountFor) {
    Project("One", "11111", {1});
    home.WriteFile("11111/frame2.vqz", "x");
    // Overwrites the good table that Project() has just saved. Without readable ids nothing shows
    // that frame 2 is an orphan, so its file must stay.
    home.WriteFile("Projects/One.dta", "\"FrameNumber\"\r\n\"not a number\"\r\n");  // damaged
    home.WriteFile("Projects/Legacy.vqp", "[Project]\r\nFolder=55555\r\n");         // no table
    home.WriteFile("55555/frame2.vqz", "x");
    home.WriteFile("66666/frame2.vqz", "x");  // the recording in progress

    // No project names 66666, so only the second argument keeps it from being removed as unused.
    const TCleanUpReport report = CleanUpProjects(engine.Folders(), "66666");
    EXPECT_EQ(report.Projects, 0);
    for (const char* kept : {"11111/frame2.vqz", "55555/frame2.vqz", "66666/frame2.vqz"})
        EXPECT_TRUE(home.Exists(kept)) << kept;
}

}  // namespace
}  // namespace vidlomar
