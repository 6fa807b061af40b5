/*
 * Checks the copies of a frame's files that let an edit be taken back. Keep copies the files of
 * one frame into the store's folder and returns a keeper; PutBack makes the data folder hold that
 * frame's files as they were, deleting those that came later. Copies last as long as their keeper
 * and the folder as long as the store, so the tests use scopes to end them in order. Folders left
 * by processes that have ended are removed by a separate call.
 */
#include "editing/kept_frame_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "fs/file_bytes.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;

class KeptFrameFilesTest : public ::testing::Test {
  protected:
    // The store is given `data` as an existing folder; members are built before SetUp, so the path
    // is ready here.
    void SetUp() override { fs::create_directories(data); }
    void Write(const std::string& name, const std::string& bytes) {
        WriteFileAtomically(data + name, bytes);
    }
    std::string Read(const std::string& name) { return ReadFileBytes(data + name); }
    bool Has(const std::string& name) { return fs::exists(data + name); }

    // Must stay the first member: the two paths below are initialised from it, and members are
    // built in the order they are declared.
    testing::TempFolder folder;
    const std::string data = folder.File("home/12345/");
    const std::string storeFolder = TFrameFileStore::FolderIn(folder.File("home"));
};

TEST_F(KeptFrameFilesTest, PutBackGivesEveryFileOfTheFrameAsItWasAndRemovesWhatWasNotThere) {
    TFrameFileStore store(storeFolder);
    Write("frame7.vqz", "old picture");
    Write("frame7.vqy", "old thumbnail");
    Write("Frame7.mp3", "narration");
    Write("frame8.vqz", "another frame");
    // Takes the three files of frame 7, the one with a capital F included, and leaves out frame 8.
    const auto kept = store.Keep(data, 7);
    EXPECT_EQ(kept->FileCount(), 3u);

    // What a replaced picture and a pasted frame of the same id write.
    Write("frame7.vqz", "new picture");
    // Was not there at the time of Keep, so PutBack has to delete it.
    Write("frame7.vqx", "keystrokes");
    fs::remove(data + "Frame7.mp3");
    kept->PutBack(data);
    EXPECT_EQ(Read("frame7.vqz"), "old picture");
    EXPECT_EQ(Read("frame7.vqy"), "old thumbnail");
    EXPECT_EQ(Read("Frame7.mp3"), "narration");
    EXPECT_FALSE(Has("frame7.vqx"));
    EXPECT_EQ(Read("frame8.vqz"), "another frame");

    // Put back twice, the second time over the first's.
    Write("frame7.vqz", "newer picture");
    // Works again because the first PutBack copied the kept files and did not move them away.
    kept->PutBack(data);
    EXPECT_EQ(Read("frame7.vqz"), "old picture");
}

TEST_F(KeptFrameFilesTest, KeptCopiesGoWithTheirKeeperAndTheFolderWithTheStore) {
    {
        // The braces end the keepers before the store, and the store before the last checks.
        TFrameFileStore store(storeFolder);
        {
            const auto empty = store.Keep(data, 3);
            EXPECT_EQ(empty->FileCount(), 0u);
        }
        EXPECT_FALSE(fs::exists(storeFolder));  // made only when a file is kept
        Write("frame3.vqz", "picture");
        const auto kept = store.Keep(data, 3);
        ASSERT_TRUE(fs::exists(storeFolder));
        EXPECT_EQ(std::distance(fs::directory_iterator(storeFolder), fs::directory_iterator()), 1);
        RemoveFrameFiles(data, 3);
        EXPECT_FALSE(Has("frame3.vqz"));
        kept->PutBack(data);
        EXPECT_EQ(Read("frame3.vqz"), "picture");
    }
    EXPECT_FALSE(fs::exists(storeFolder));
    EXPECT_EQ(Read("frame3.vqz"), "picture");
}

TEST_F(KeptFrameFilesTest, StaleFoldersOfProcessesThatAreGoneAreRemoved) {
    // The child exits at once and is waited for, which gives a process number that was real but no
    // longer belongs to a running process. Without the wait the ended child would still hold its
    // number.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string home = folder.File("home");
    struct Case {
        std::string name;
        bool removed;
    };
    // A folder goes only if its name has the number of an ended process. This process and its
    // parent are running, and the last two names hold no process number in that form.
    const Case cases[] = {
        {"undo-" + std::to_string(child) + "-1", true},
        {"undo-" + std::to_string(::getpid()) + "-1", false},
        {"undo-" + std::to_string(::getppid()) + "-4", false},
        {"undo-notanumber", false},
        {"12345", false},
    };
    for (const Case& c : cases) {
        fs::create_directories(home + "/" + c.name);
        // Gives each folder a file, so that removal has to cope with a folder that is not empty.
        WriteFileAtomically(home + "/" + c.name + "/1-frame1.vqz", "x");
    }
    TFrameFileStore::RemoveStaleFolders(home);
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(home + "/" + c.name), !c.removed) << c.name;
}

}  // namespace
}  // namespace vidlomar
