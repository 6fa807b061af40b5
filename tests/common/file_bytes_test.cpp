#include "fs/file_bytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "errors.h"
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
            EXPECT_EQ(error.path(), path);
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

}  // namespace
}  // namespace vidlomar
