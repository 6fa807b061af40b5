/*
 * Writes project backups, restores them and compares whole folder trees by path and bytes. A
 * restore sorts the entries into Projects and a newly numbered data folder, then enters that
 * number in the project file. The tests replace the source of folder numbers, which makes the new
 * folder's name predictable. Refused archives are checked by taking the tree before the call and
 * expecting the same tree after it.
 */
#include "projectlist/project_backup.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/capture_engine.h"
#include "frames/frames.h"
#include "ini/ini_file.h"
#include "store/project_home.h"
#include "support/folder_contents.h"
#include "support/zip_fixture.h"

namespace vidlomar {
namespace {

using testing::ProjectHome;
namespace fs = std::filesystem;

// Every regular file below `folder`, by its path in the program folder, with its bytes.
std::map<std::string, std::string> Tree(const ProjectHome& home, const std::string& folder) {
    // The keys are relative to the home, such as "12345/frame1.vqz", whichever folder is asked
    // for. An empty folder name covers the whole home.
    return testing::FilesBelow(home.Path(folder), home.Path());
}

// Sets up the project Demo with its data folder 12345. Besides the files that belong in an
// archive, the folder holds three that must stay out: a .vqq preview, a stray .vqp and a file in a
// subfolder.
class BackupTest : public ::testing::Test {
  protected:
    BackupTest() {
        home.WriteFile("Projects/Demo.vqp", "[Project]\r\nName=Demo\r\nFolder=12345\r\n");
        home.WriteFile("Projects/Demo.dta", "table");
        // The length is given because the bytes begin with a zero, where a plain C string would
        // end: 3 control bytes and 6 letters make 9.
        home.WriteFile("12345/frame1.vqz", std::string("\0\1\2binary", 9));
        home.WriteFile("12345/Frame1.mp3", "audio");
        home.WriteFile("12345/frame1.vqq", "preview cache");
        home.WriteFile("12345/stray.vqp", "never archived");
        home.WriteFile("12345/sub/deeper.txt", "not a file of the folder");
    }
    std::string Names(const std::vector<std::string>& paths) {
        std::vector<std::string> names;
        for (const auto& path : paths)
            names.push_back(fs::path(path).filename().string());
        // Sorting makes the result independent of the order in which the folder is read. Capitals
        // come before small letters, so Frame1.mp3 precedes frame1.vqz.
        std::sort(names.begin(), names.end());
        std::string joined;
        for (const auto& name : names)
            joined += name + " ";
        return joined;
    }

    ProjectHome home;
    TCaptureEngine engine;
};

TEST_F(BackupTest, ListsTheDataFilesThenTheProjectFiles) {
    const auto files = BackupFileList(home.Path("12345"), home.Path("Projects/Demo.vqp"));
    EXPECT_EQ(Names(files), "Demo.dta Demo.vqp Frame1.mp3 frame1.vqz ");
    // Names() sorts and so hides the order of the list. This checks the unsorted end, where the
    // frames table must stand.
    EXPECT_EQ(files.back(), home.Path("Projects/Demo.dta"));
}

TEST_F(BackupTest, RestoresIdenticalFilesUnderANewFolder) {
    std::vector<int> progress;
    const std::string archive = home.Path("Demo.sqz");
    WriteProjectBackup(home.Path("Projects/Demo.vqp"), "12345", archive,
                       [&](int percent) { progress.push_back(percent); });
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    // Percentages may repeat but must not fall, and the last one is 100.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The files are read before the originals are deleted, since they serve as the expected result
    // further down.
    const auto dataBefore = Tree(home, "12345");
    const std::string tableBefore = home.ReadFile("Projects/Demo.dta");
    fs::remove_all(home.Path("12345"));
    fs::remove(home.Path("Projects/Demo.vqp"));
    fs::remove(home.Path("Projects/Demo.dta"));

    engine.Settings().Project().Folder = "77777";  // the open project keeps its folder
    // The number 4242 is padded to five digits, so the folder is called 04242.
    engine.Folders().SetFolderNumberSource([] { return 4242; });
    const TRestoredProject restored = RestoreProjectBackup(engine, archive);
    EXPECT_EQ(engine.Settings().Project().Folder, "77777");
    EXPECT_EQ(restored.Folder, "04242");
    EXPECT_EQ(restored.ProjectFile, home.Path("Projects/Demo.vqp"));
    EXPECT_EQ(restored.Name, "Demo");
    EXPECT_EQ(home.ReadFile("Projects/Demo.dta"), tableBefore);
    // The archived project file said 12345. The restore must rewrite the entry, or the project
    // would point at the old folder.
    EXPECT_EQ(LoadIniFile(restored.ProjectFile).ReadString("Project", "Folder", ""), "04242");

    std::map<std::string, std::string> expected;
    // Moves the old tree to the new folder without the three files that are not archived:
    // 12345/frame1.vqz is expected as 04242/frame1.vqz.
    for (const auto& [path, bytes] : dataBefore) {
        if (path.find(".vqq") == std::string::npos && path.find("stray") == std::string::npos &&
            path.find("sub/") == std::string::npos) {
            expected["04242/" + fs::path(path).filename().string()] = bytes;
        }
    }
    EXPECT_EQ(Tree(home, "04242"), expected);
}

TEST_F(BackupTest, HostileArchiveWritesOnlyIntoItsFolders) {
    const std::string archivePath = home.Path("hostile.sqz");
    int error = 0;
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    // Each entry holds its own name as content, so the restored bytes tell which entry ended up
    // where.
    for (const char* name : {"../../escape.txt", "/tmp/absolute.txt", "..\\..\\back.txt",
                             "a/../../up.vqp", "../images/logo.dta"}) {
        // The last argument 0 leaves the buffer with the caller. libzip reads it as late as
        // zip_close, which is fine for string literals.
        zip_source_t* source = zip_source_buffer(archive, name, std::strlen(name), 0);
        ASSERT_GE(zip_file_add(archive, name, source, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
    // Taken after zip_close has written the archive, so that hostile.sqz is part of both trees.
    const auto before = Tree(home, "");

    engine.Folders().SetFolderNumberSource([] { return 55555; });
    const TRestoredProject restored = RestoreProjectBackup(engine, archivePath);
    // Folder parts are dropped, whether written with slashes or backslashes, and the last part is
    // kept. The extension then picks the target: .vqp and .dta go to Projects, the others to the
    // data folder.
    auto expected = before;
    expected["55555/escape.txt"] = "../../escape.txt";
    expected["55555/absolute.txt"] = "/tmp/absolute.txt";
    expected["55555/back.txt"] = "..\\..\\back.txt";
    // The restored project file also names its new folder.
    expected["Projects/up.vqp"] = "a/../../up.vqp\r\n[Project]\r\nFolder=55555\r\n";
    expected["Projects/logo.dta"] = "../images/logo.dta";
    EXPECT_EQ(Tree(home, ""), expected);
    // The tree covers the home alone, so the place just outside it is checked separately.
    EXPECT_FALSE(fs::exists(home.Path("../escape.txt")));
    EXPECT_EQ(restored.ProjectFile, home.Path("Projects/up.vqp"));
}

TEST_F(BackupTest, ADamagedArchiveLeavesNoNewFolder) {
    home.WriteFile("broken.sqz", "not a zip");
    engine.Folders().SetFolderNumberSource([] { return 55555; });
    EXPECT_THROW(RestoreProjectBackup(engine, home.Path("broken.sqz")), TArchiveError);
    // The number source would have given 55555, so this is the folder a half-done restore would
    // leave.
    EXPECT_FALSE(home.Exists("55555"));
}

TEST_F(BackupTest, ARestoreGoesBesideAProjectOfTheSameName) {
    const std::string archive = home.Path("Demo.sqz");
    WriteProjectBackup(home.Path("Projects/Demo.vqp"), "12345", archive);
    const auto before = Tree(home, "Projects");
    int folderNumber = 50000;
    // Counts up from 50001, so that the two restores get separate data folders.
    engine.Folders().SetFolderNumberSource([&] { return ++folderNumber; });
    for (const char* name : {"Demo (2)", "Demo (3)"}) {
        const TRestoredProject restored = RestoreProjectBackup(engine, archive);
        // TakenName reports the name that was already in use. It stays "Demo" in both rounds,
        // while the new files are numbered (2) and (3).
        EXPECT_EQ(restored.TakenName, "Demo");
        EXPECT_EQ(restored.ProjectFile, home.Path("Projects/" + std::string(name) + ".vqp"));
        EXPECT_EQ(home.ReadFile("Projects/" + std::string(name) + ".dta"), "table");
        EXPECT_EQ(LoadIniFile(restored.ProjectFile).ReadString("Project", "Folder", ""),
                  restored.Folder);
        EXPECT_EQ(home.ReadFile(restored.Folder + "/Frame1.mp3"), "audio");
    }
    // Looks up the old files one by one instead of comparing trees, because the restored projects
    // have rightly added files beside them.
    for (const auto& [path, bytes] : before)
        EXPECT_EQ(home.ReadFile(path), bytes) << path;
}

TEST_F(BackupTest, ARefusedOrFailedRestoreLeavesEverythingAsItWas) {
    std::vector<testing::ZipFixtureEntry> dataFiles;
    for (int i = 1; i <= 8; ++i)
        dataFiles.push_back({"frame" + std::to_string(i) + ".vqz", "picture"});
    // Puts eight ordinary data files in front of the entries of a case, so that trouble comes only
    // after valid entries.
    const auto with = [&](std::vector<testing::ZipFixtureEntry> entries) {
        entries.insert(entries.begin(), dataFiles.begin(), dataFiles.end());
        return entries;
    };
    struct Case {
        const char* what;
        std::vector<testing::ZipFixtureEntry> entries;
        const char* text;
    };
    // Either big entry stays below 4 GB and only the sum of 6,000,000,000 exceeds it, so the limit
    // is on the total. Without a project file the same entries give the other message, so that
    // check takes precedence. The name of 304 characters is longer than the 255 bytes common file
    // systems allow, so it fails when the file is put in place.
    const Case cases[] = {
        {"no project file", with({}), "The archive holds no project file"},
        {"a bomb without a project",
         with({{"huge.bin", "x", 3'000'000'000}, {"more.bin", "y", 3'000'000'000}}),
         "The archive holds no project file"},
        {"a bomb",
         with({{"Fix.vqp", "[Project]\r\n"},
               {"huge.bin", "x", 3'000'000'000},
               {"more.bin", "y", 3'000'000'000}}),
         "Archive too large to restore (over 4 GB)"},
        {"a name too long to put in place",
         with(
             {{"Fix.vqp", "[Project]\r\n"}, {"Fix.dta", "table"}, {std::string(304, 'n'), "long"}}),
         "Overwriting file failed"},
    };
    engine.Folders().SetFolderNumberSource([] { return 55555; });
    for (const Case& c : cases) {
        testing::WriteZipFixture(home.Path("hostile.sqz"), c.entries);
        // Taken anew for each case, after the archive has been replaced, because the archive
        // itself lies in the tree.
        const auto before = Tree(home, "");
        try {
            RestoreProjectBackup(engine, home.Path("hostile.sqz"));
            ADD_FAILURE() << c.what << ": restored";
        } catch (const TArchiveError& error) {
            EXPECT_EQ(error.Text(), c.text) << c.what;
        }
        EXPECT_EQ(Tree(home, ""), before) << c.what;
        EXPECT_FALSE(home.Exists("55555")) << c.what;
    }
}

TEST_F(BackupTest, AutoBackupOnlyOnceAndKeepsTheTableCopy) {
    TFrames table;
    table.Open();
    engine.Operations().SetFramesTable(&table);
    engine.ProjectFile().SetPath(home.Path("Projects/Demo.vqp"));
    engine.Settings().Project().Folder = "12345";
    EXPECT_TRUE(WriteAutoBackup(engine));
    EXPECT_TRUE(engine.Settings().Project().BackedUp);
    EXPECT_TRUE(home.Exists("Projects/autobackup.sqz"));
    // The copy has the bytes of Demo.dta on disk, "table", and not the rows of the open, empty
    // table in memory.
    EXPECT_EQ(home.ReadFile("Projects/Demo.bak"), "table");
    // With the archive gone, the second call can be refused only because of what the engine
    // remembers, not because the file is found.
    fs::remove(home.Path("Projects/autobackup.sqz"));
    EXPECT_FALSE(WriteAutoBackup(engine));
    EXPECT_FALSE(home.Exists("Projects/autobackup.sqz"));
}

}  // namespace
}  // namespace vidlomar
