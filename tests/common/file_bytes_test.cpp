#include "fs/file_bytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "errors.h"
#include "fs/staged_file.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

// Only regular files are read, through a symbolic link too; anything else is
// refused at once, with a message that names the path and says what it is.
TEST(FileBytes, ReadsRegularFilesOnlyAndSaysWhatElseAPathIs) {
    const testing::TempFolder folder;
    std::ofstream(folder.File("plain.txt"), std::ios::binary) << "abc";
    std::filesystem::create_symlink(folder.File("plain.txt"), folder.File("link.txt"));
    ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder.File("zero"));
    std::filesystem::create_directory(folder.File("sub"));

    EXPECT_EQ(ReadFileBytes(folder.File("plain.txt")), "abc");
    EXPECT_EQ(ReadFileBytes(folder.File("link.txt")), "abc");
    const struct {
        const char* name;
        const char* why;
    } refused[] = {
        {"sub", "Is a folder, not a file"},
        {"pipe", "Is a named pipe, not a file"},
        {"zero", "Is a device, not a file"},
        {"missing", "Cannot open file (No such file or directory)"},
    };
    for (const auto& c : refused) {
        const std::string path = folder.File(c.name);
        try {
            ReadFileBytes(path);
            ADD_FAILURE() << c.name;
        } catch (const TFileError& error) {
            EXPECT_EQ(error.Path(), path);
            EXPECT_EQ(std::string(error.what()), std::string(c.why).append(": ") + path);
        }
    }
}

// Reads end at the size the file had when it was opened, however it grows.
TEST(FileBytes, ReadsStopAtTheSizeWhenOpened) {
    const testing::TempFolder folder;
    const std::string path = folder.File("growing.bin");
    std::ofstream(path, std::ios::binary) << "abcdef";
    const TReadableFile file(path);
    std::ofstream(path, std::ios::binary | std::ios::app) << "ghij";
    EXPECT_EQ(file.Size(), 6u);
    EXPECT_EQ(file.Read(0, 100), "abcdef");
    EXPECT_EQ(file.Read(2, 3), "cde");
    EXPECT_EQ(file.Read(6, 1), "");
    EXPECT_EQ(file.Read(9, 1), "");
}

// A name as long as the file system takes (a project named with 250
// letters, its ".bak") is still written: the temporary name beside it is cut
// to fit, and the staged writes fit as well.
TEST(FileBytes, WritesNamesUpToTheLongestTheFileSystemTakes) {
    const testing::TempFolder folder;
    std::string arabic;
    for (int i = 0; i < 127; ++i)
        arabic += "\xd9\x85";  // 254 bytes of two-byte letters
    for (const std::string& name :
         {std::string(250, 'p') + ".bak", std::string(255, 'q'), arabic}) {
        const std::string path = folder.File(name);
        WriteFileAtomically(path, "x");
        EXPECT_EQ(ReadFileBytes(path), "x") << name.size();
        TStagedFile staged(path, "y");
        staged.Commit();
        EXPECT_EQ(ReadFileBytes(path), "y") << name.size();
        const std::string temporary = TemporaryPathOf(path, ".tmp4194304");
        EXPECT_LE(std::filesystem::path(temporary).filename().string().size(), 255u);
        EXPECT_EQ(std::filesystem::path(temporary).parent_path(), folder.Path());
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              3);
}

// Temporary files of exactly the write's pattern for this path whose process
// is gone are removed; any other file stays.
TEST(FileBytes, RemovesStaleTemporaryFilesOfGoneProcessesOnly) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string gone = std::to_string(child);
    const std::string alive = std::to_string(::getppid());
    const std::string own = std::to_string(::getpid());

    const testing::TempFolder folder;
    const std::string longName = std::string(250, 'm') + ".swf";
    const std::string stale[] = {
        "out.swf.tmp" + gone,
        std::filesystem::path(TemporaryPathOf(folder.File(longName), ".tmp" + gone))
            .filename()
            .string()};
    const std::string kept[] = {"out.swf.tmp" + alive,
                                "out.swf.tmp" + own,
                                "out.swf.tmp0" + gone,
                                "out.swf.tmp" + gone + "x",
                                "out.swf.tmp.123abc",
                                "other.swf.tmp" + gone,
                                "out.swf",
                                "xout.swf.tmp" + gone};
    for (const std::string& name : stale)
        std::ofstream(folder.File(name)) << "old";
    for (const std::string& name : kept)
        std::ofstream(folder.File(name)) << "keep";

    RemoveStaleTemporaryFiles(folder.File("out.swf"));
    RemoveStaleTemporaryFiles(folder.File(longName));
    for (const std::string& name : stale)
        EXPECT_FALSE(std::filesystem::exists(folder.File(name))) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(folder.File(name))) << name;
}

}  // namespace
}  // namespace vidlomar
