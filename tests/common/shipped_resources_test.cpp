/*
 * Checks the copying of shipped files into the user's folder, which fills in what is missing and
 * leaves what is there alone. Each test builds both trees in a temporary folder, runs the install,
 * and looks at the returned lists of copied paths and errors as well as at the disk. Copied paths
 * are relative to the shipped folder, with forward slashes.
 */
#include "paths/shipped_resources.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "fs/file_bytes.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace vidlomar {
namespace {

// Shipped() and Home() end in a slash because relative names are appended to them directly.
// Neither folder exists until a test makes it.
class ShippedResourcesTest : public ::testing::Test {
  protected:
    void Ship(const std::string& relative, const std::string& bytes) {
        fs::create_directories(fs::path(Shipped() + relative).parent_path());
        WriteFileAtomically(Shipped() + relative, bytes);
    }
    std::string Shipped() const { return folder_.File("shipped") + "/"; }
    std::string Home() const { return folder_.File("home") + "/"; }
    std::string HomeBytes(const std::string& relative) const {
        return ReadFileBytes(Home() + relative);
    }

    testing::TempFolder folder_;
};

TEST_F(ShippedResourcesTest, CopiesMissingFilesAndKeepsTheUsers) {
    Ship("mouse.mp3", "shipped click");
    Ship("keyClick.mp3", "shipped key");
    Ship("styles/round/top.png", "top");
    Ship("styles/round/deep/er.bmp", "deeper");
    fs::create_directories(Home() + "styles");
    WriteFileAtomically(Home() + "mouse.mp3", "the user's click");
    // A check that follows links would call this name missing and copy over it, so the install has
    // to look at the link itself.
    fs::create_symlink("nowhere", Home() + "keyClick.mp3");  // dangling, still the user's

    TShippedInstall result = InstallShippedResources(Shipped(), Home());

    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(result.Errors.empty()) << result.Errors.front();
    // Folders are listed in no fixed order, so the result is sorted before it is compared.
    std::sort(result.Copied.begin(), result.Copied.end());
    EXPECT_EQ(result.Copied,
              (std::vector<std::string>{"styles/round/deep/er.bmp", "styles/round/top.png"}));
    EXPECT_EQ(HomeBytes("mouse.mp3"), "the user's click");
    EXPECT_TRUE(fs::is_symlink(Home() + "keyClick.mp3"));
    EXPECT_EQ(HomeBytes("styles/round/top.png"), "top");
    EXPECT_EQ(HomeBytes("styles/round/deep/er.bmp"), "deeper");
    // No staged file is left beside the copies.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(Home() + "styles/round"), fs::directory_iterator()),
        2);

    // A second run finds every name taken and copies nothing.
    EXPECT_TRUE(InstallShippedResources(Shipped(), Home()).Copied.empty());
}

TEST_F(ShippedResourcesTest, CopiesOfReadOnlyFilesAreTheUsersToChange) {
    // The source is made read-only for everyone; a copy that kept these permissions could not be
    // edited by its owner.
    Ship("scoring.js", "// scores");
    ::chmod((Shipped() + "scoring.js").c_str(), 0444);
    ASSERT_EQ(InstallShippedResources(Shipped(), Home()).Copied.size(), 1u);
    EXPECT_NE(fs::status(Home() + "scoring.js").permissions() & fs::perms::owner_write,
              fs::perms::none);
}

TEST_F(ShippedResourcesTest, SkipsLinksInTheShippedFolder) {
    Ship("real.wav", "wave");
    fs::create_symlink(Shipped() + "real.wav", Shipped() + "alias.wav");
    // This link leads to the folder that holds the shipped folder, so following it would come
    // round to the same files again and again.
    fs::create_directory_symlink(folder_.Path(), Shipped() + "loop");
    const TShippedInstall result = InstallShippedResources(Shipped(), Home());
    EXPECT_EQ(result.Copied, std::vector<std::string>{"real.wav"});
    // symlink_status does not follow links, so even a dangling link left in the home folder would
    // be noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Home() + "alias.wav")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Home() + "loop")));
}

TEST_F(ShippedResourcesTest, AFailureStopsOnlyItsOwnFiles) {
    Ship("templates/page.html", "page");
    Ship("graphics/bar.png", "bar");
    fs::create_directories(Home());
    // With a file of that name in the way, the folder for page.html cannot be made. That gives one
    // error naming it, while bar.png is still copied.
    WriteFileAtomically(Home() + "templates", "a file where a folder ships");

    const TShippedInstall result = InstallShippedResources(Shipped(), Home());

    ASSERT_EQ(result.Errors.size(), 1u);
    EXPECT_NE(result.Errors[0].find("templates"), std::string::npos) << result.Errors[0];
    EXPECT_EQ(result.Copied, std::vector<std::string>{"graphics/bar.png"});
    EXPECT_EQ(HomeBytes("templates"), "a file where a folder ships");
}

TEST_F(ShippedResourcesTest, AMissingShippedFolderIsReported) {
    // Nothing was shipped here, so the folder does not exist; an empty path is reported in the
    // same way.
    EXPECT_EQ(InstallShippedResources(Shipped(), Home()).Errors.size(), 1u);
    EXPECT_EQ(InstallShippedResources("", Home()).Errors.size(), 1u);
}

}  // namespace
}  // namespace vidlomar
