// Runs the real program the way a host program does: no display, a fresh home
// folder, and a result file to read afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "fs/file_bytes.h"
#include "ini/ini_file.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

int RunProgram(const testing::TempFolder& folder, const std::string& arguments) {
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM VIDLOMAR_HOME='" +
        folder.File("home") + "' XDG_CONFIG_HOME='" + folder.File("config") +
        "' timeout 60 '" VIDLOMAR_PROGRAM "' " + arguments + " 2>'" + folder.File("stderr.txt") +
        "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProgramRun, UnattendedExportOfAMissingProjectEndsWithAbort) {
    testing::TempFolder folder;
    const std::string result = folder.File("result.bin");
    EXPECT_EQ(
        RunProgram(folder, "-X Missing.vqp '" + folder.File("out.swf") + "' '" + result + "'"), 0);
    EXPECT_EQ(ReadFileBytes(result), std::string("\x04\x40\x00\x80", 4));
    EXPECT_FALSE(std::filesystem::exists(folder.File("out.swf")));
    // The first run stamps its date and the per-user values.
    EXPECT_TRUE(std::filesystem::exists(folder.File("home/reelPrefs.ini")));
    // And copies the shipped sounds, which the build tree holds.
    EXPECT_TRUE(std::filesystem::exists(folder.File("home/mouse.mp3")));
    const TIniFile registry =
        LoadIniFile(folder.File("config/Qomva/Vidlomar.conf"), TFileEncoding::Utf8);
    EXPECT_EQ(registry.ReadString("General", "InstallPath", ""), folder.File("home") + "/");
    EXPECT_FALSE(registry.ReadString("General", "Version", "").empty());
}

TEST(ProgramRun, StoredZeroMouseSpeedComesBackAs120) {
    testing::TempFolder folder;
    std::filesystem::create_directories(folder.File("home"));
    WriteFileAtomically(folder.File("home/reelPrefs.ini"),
                        "[Movie]\r\nMouseSpeed=0\r\n[Mine]\r\nKeep=1\r\n");
    EXPECT_EQ(RunProgram(folder, "-X Missing.vqp out.swf ''"), 0);
    const TIniFile prefs = LoadIniFile(folder.File("home/reelPrefs.ini"));
    EXPECT_EQ(prefs.ReadString("Movie", "MouseSpeed", ""), "120");
    EXPECT_EQ(prefs.ReadString("Mine", "Keep", ""), "1");
    EXPECT_NE(prefs.ReadString("Main", "lastUpgrade", ""), "");
}

}  // namespace
}  // namespace vidlomar
