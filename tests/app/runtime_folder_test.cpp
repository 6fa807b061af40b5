#include "runtime/runtime_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;

mode_t RightsOf(const fs::path& path) {
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_mode & 0777;
}

// The folder is made private, narrowed when ours, and refused when what
// stands at its name is a link or a file.
TEST(RuntimeFolder, IsAPrivateFolderOfOurOwnOrNone) {
    const testing::TempFolder temp;
    const fs::path expected = temp.Path() / ("vidlomar-runtime-" + std::to_string(::geteuid()));

    EXPECT_EQ(PrivateRuntimeFolder(temp.Path()), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_EQ(RightsOf(expected), 0700u);
    ::chmod(expected.c_str(), 0755);
    EXPECT_EQ(PrivateRuntimeFolder(temp.Path()), expected);
    EXPECT_EQ(RightsOf(expected), 0700u);

    fs::remove(expected);
    fs::create_directory(temp.Path() / "elsewhere");
    fs::create_directory_symlink(temp.Path() / "elsewhere", expected);
    EXPECT_EQ(PrivateRuntimeFolder(temp.Path()), std::nullopt);
    fs::remove(expected);
    std::ofstream(expected.string()) << "x";
    EXPECT_EQ(PrivateRuntimeFolder(temp.Path()), std::nullopt);
    EXPECT_EQ(PrivateRuntimeFolder(temp.Path() / "missing"), std::nullopt);
    // Another user's folder, where the run may give it away (root only).
    fs::remove(expected);
    fs::create_directory(expected);
    if (::chown(expected.c_str(), 65534, 65534) == 0)
        EXPECT_EQ(PrivateRuntimeFolder(temp.Path()), std::nullopt);
}

}  // namespace
}  // namespace vidlomar
