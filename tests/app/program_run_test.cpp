// Runs the real program the way a host program does: no display, a fresh home
// folder, and a result file to read afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/demo_project.h"
#include "build_texts.h"
#include "fs/file_bytes.h"
#include "image/bitmap.h"
#include "ini/ini_file.h"
#include "strings/string_table.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

int RunProgram(const testing::TempFolder& folder, const std::string& arguments) {
    // In the folder, so that relative names land there.
    const std::string command =
        "cd '" + folder.Path().string() +
        "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR TMPDIR='" +
        folder.Path().string() + "' VIDLOMAR_HOME='" + folder.File("home") + "' XDG_CONFIG_HOME='" +
        folder.File("config") + "' timeout 60 '" VIDLOMAR_PROGRAM "' " + arguments + " 2>'" +
        folder.File("stderr.txt") + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProgramRun, UnattendedExportOfAMissingProjectEndsWithAbort) {
    testing::TempFolder folder;
    const std::string result = folder.File("result.bin");
    // A failed run ends with a status other than 0, as hosts and scripts expect.
    EXPECT_EQ(
        RunProgram(folder, "-X Missing.vqp '" + folder.File("out.swf") + "' '" + result + "'"), 1);
    EXPECT_EQ(ReadFileBytes(result), std::string("\x04\x40\x00\x80", 4));
    EXPECT_FALSE(std::filesystem::exists(folder.File("out.swf")));
    // Without a runtime folder the run makes a private one, and Qt does not warn.
    EXPECT_EQ(ReadFileBytes(folder.File("stderr.txt")).find("XDG_RUNTIME_DIR"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(
        folder.File("vidlomar-runtime-" + std::to_string(::geteuid()))));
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
    EXPECT_EQ(RunProgram(folder, "-X Missing.vqp out.swf ''"), 1);
    const TIniFile prefs = LoadIniFile(folder.File("home/reelPrefs.ini"));
    EXPECT_EQ(prefs.ReadString("Movie", "MouseSpeed", ""), "120");
    EXPECT_EQ(prefs.ReadString("Mine", "Keep", ""), "1");
    EXPECT_NE(prefs.ReadString("Main", "lastUpgrade", ""), "");
}

// A file named like the mode in the working folder is not taken for an
// archive to restore: the run goes on, ends and writes its result.
TEST(ProgramRun, AFileNamedLikeTheModeStillEndsTheRun) {
    testing::TempFolder folder;
    WriteFileAtomically(folder.File("-X"), "");
    EXPECT_EQ(RunProgram(folder, "-X Fix.vqp out.swf r.bin"), 1);
    EXPECT_EQ(ReadFileBytes(folder.File("r.bin")), std::string("\x04\x40\x00\x80", 4));
}

TEST(ProgramRun, UnattendedExportWritesTheMovie) {
    testing::TempFolder folder;
    testing::WriteDemoProject(folder.File("home"));
    const std::string movie = folder.File("out/Demo.swf");
    std::filesystem::create_directories(folder.File("out"));
    const std::string result = folder.File("result.bin");
    EXPECT_EQ(RunProgram(folder, "-X Demo.vqp '" + movie + "' '" + result + "'"), 0);
    EXPECT_EQ(ReadFileBytes(result), std::string(4, '\0'));
    const std::string bytes = ReadFileBytes(movie);
    ASSERT_GT(bytes.size(), 21u);
    EXPECT_EQ(bytes.substr(0, 3), "FWS");
    EXPECT_EQ(
        static_cast<size_t>(static_cast<uint8_t>(bytes[4]) | static_cast<uint8_t>(bytes[5]) << 8 |
                            static_cast<uint8_t>(bytes[6]) << 16),
        bytes.size());
    EXPECT_NE(ReadFileBytes(folder.File("stderr.txt")).find("[builder]"), std::string::npos);
}

TEST(ProgramRun, UnattendedScormExportWritesThePackageAndNothingElse) {
    testing::TempFolder folder;
    // Wide enough for the playback control, so that the whole movie builds.
    testing::WriteDemoProject(folder.File("home"), "Demo", 640, 480);
    std::filesystem::create_directories(folder.File("out"));
    const std::string package = folder.File("out/Demo course.zip");
    const std::string result = folder.File("result.bin");
    EXPECT_EQ(RunProgram(folder, "-X Demo.vqp '" + package + "' '" + result + "' -scorm"), 0)
        << ReadFileBytes(folder.File("stderr.txt"));
    EXPECT_EQ(ReadFileBytes(result), std::string(4, '\0'));
    int error = 0;
    zip_t* archive = zip_open(package.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(archive, nullptr);
    for (const char* name :
         {"imsmanifest.xml", "index.htm", "movie.swf", "vidlomar_scorm.js", "ruffle/ruffle.js"})
        EXPECT_GE(zip_name_locate(archive, name, 0), 0) << name;
    zip_close(archive);
    // The package is the one file: no page, movie or player beside it, and
    // the folder it was made in went with the run.
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder.File("out")))
        out.push_back(entry.path().filename().string());
    EXPECT_EQ(out, std::vector<std::string>{"Demo course.zip"});
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("vidlomar-scorm-"))
            << entry.path();

    // A package is a ZIP: another output is refused, and says why.
    EXPECT_EQ(RunProgram(folder, "-X Demo.vqp '" + folder.File("out/Demo.swf") + "' '" + result +
                                     "' -SCORM"),
              1);
    EXPECT_EQ(ReadFileBytes(result), std::string("\x04\x40\x00\x80", 4));
    EXPECT_FALSE(std::filesystem::exists(folder.File("out/Demo.swf")));
    EXPECT_NE(ReadFileBytes(folder.File("stderr.txt")).find(Str("ScormOnlyZip")),
              std::string::npos);
}

TEST(ProgramRun, UnattendedExportIntoAMissingFolderEndsWithAbort) {
    testing::TempFolder folder;
    testing::WriteDemoProject(folder.File("home"));
    const std::string result = folder.File("result.bin");
    EXPECT_EQ(RunProgram(folder,
                         "-X Demo.vqp '" + folder.File("no/such/Demo.swf") + "' '" + result + "'"),
              1);
    EXPECT_EQ(ReadFileBytes(result), std::string("\x04\x40\x00\x80", 4));
}

// An output path that is the project file by another spelling builds nothing
// and leaves the project as it was.
TEST(ProgramRun, AMovieOverTheProjectFileIsRefused) {
    testing::TempFolder folder;
    const std::string projectFile = testing::WriteDemoProject(folder.File("home"));
    const std::string before = ReadFileBytes(projectFile);
    const std::string result = folder.File("result.bin");
    EXPECT_EQ(RunProgram(folder, "-X Demo.vqp '" + folder.File("home/swf/../Projects/Demo.vqp") +
                                     "' '" + result + "'"),
              1);
    EXPECT_EQ(ReadFileBytes(projectFile), before);
    EXPECT_EQ(ReadFileBytes(result), std::string("\x04\x40\x00\x80", 4));
    EXPECT_NE(ReadFileBytes(folder.File("stderr.txt")).find(Str("OutputInProject")),
              std::string::npos);
}

// Nobody can edit or record without a display: the run ends by itself (the
// harness's deadline ends it otherwise, with another status), says why and
// writes "nothing done".
TEST(ProgramRun, EditAndRecordWithoutADisplayEndWithNothingDone) {
    for (const char* mode : {"-E Demo.vqp", "-N New.vqp"}) {
        testing::TempFolder folder;
        testing::WriteDemoProject(folder.File("home"));
        const std::string result = folder.File("result.bin");
        EXPECT_EQ(RunProgram(folder, std::string(mode) + " out.swf '" + result + "'"), 1) << mode;
        EXPECT_EQ(ReadFileBytes(result), std::string("\x04\x40\x00\x80", 4)) << mode;
        EXPECT_NE(ReadFileBytes(folder.File("stderr.txt")).find(Str("NoDisplayForUser")),
                  std::string::npos)
            << mode;
    }
}

// The demo's frames table, damaged or renumbered, exported unattended: a
// table cut short or without rows ends with a message and the abort result;
// far frame numbers are numbered anew and the movie is written.
TEST(ProgramRun, UnattendedExportOfADamagedFramesTable) {
    const struct {
        const char* label;
        std::string (*table)(const std::string& written);
        int status;
        std::string told;
    } cases[] = {
        {"cut inside row 2",
         [](const std::string& t) { return t.substr(0, t.rfind("\r\n", t.size() - 3) + 12); }, 1,
         "row 2"},
        {"header only", [](const std::string& t) { return t.substr(0, t.find("\r\n") + 2); }, 1,
         Str("BuildNoFrames")},
        {"far frame numbers",
         [](const std::string& t) {
             std::string far = t;
             far.replace(far.find("\r\n\"1\",") + 3, 1, "1000000000");
             far.replace(far.find("\r\n\"2\",") + 3, 1, "2147483647");
             return far;
         },
         0, "[builder]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testing::TempFolder folder;
        const std::string project = testing::WriteDemoProject(folder.File("home"));
        const std::string table = project.substr(0, project.size() - 4) + ".dta";
        WriteFileAtomically(table, c.table(ReadFileBytes(table)));
        const std::string movie = folder.File("Demo.swf");
        EXPECT_EQ(RunProgram(folder, "-X Demo.vqp '" + movie + "' r.bin"), c.status);
        EXPECT_EQ(ReadFileBytes(folder.File("r.bin")),
                  c.status == 0 ? std::string(4, '\0') : std::string("\x04\x40\x00\x80", 4));
        EXPECT_EQ(std::filesystem::exists(movie), c.status == 0);
        EXPECT_NE(ReadFileBytes(folder.File("stderr.txt")).find(c.told), std::string::npos)
            << ReadFileBytes(folder.File("stderr.txt"));
    }
}

// A movie of more frames than its header counts is not written: the run says
// why and ends with the abort code.
TEST(ProgramRun, UnattendedExportOfTooManyFramesEndsWithAbort) {
    testing::TempFolder folder;
    sample::TSampleProject project;
    project.name = "Long";
    project.fps = 100000;
    project.frames.push_back({.picture = TBitmap(16, 16, 24), .mouseActive = false});
    sample::WriteSampleProject(folder.File("home"), project);
    const std::string result = folder.File("result.bin");
    EXPECT_EQ(RunProgram(folder, "-X Long.vqp '" + folder.File("Long.swf") + "' '" + result + "'"),
              1);
    EXPECT_EQ(ReadFileBytes(result), std::string("\x04\x40\x00\x80", 4));
    EXPECT_FALSE(std::filesystem::exists(folder.File("Long.swf")));
    EXPECT_NE(ReadFileBytes(folder.File("stderr.txt")).find(BuildText("BuildTooManyFrames", 65535)),
              std::string::npos);
}

// A playback control wider than the movie would stop the build after its
// first frame; with nobody there to choose another, the movie is built whole
// without one.
TEST(ProgramRun, UnattendedExportOfAMovieNarrowerThanItsControlLeavesTheControlOut) {
    testing::TempFolder folder;
    sample::TSampleProject project;
    project.name = "Narrow";
    project.movieFadeIn = project.movieFadeOut = false;
    for (int i = 0; i < 3; ++i)
        project.frames.push_back({.picture = TBitmap(120, 90, 24), .mouseActive = false});
    sample::WriteSampleProject(folder.File("home"), project);
    const std::string result = folder.File("result.bin");
    EXPECT_EQ(
        RunProgram(folder, "-X Narrow.vqp '" + folder.File("Narrow.swf") + "' '" + result + "'"),
        0);
    EXPECT_EQ(ReadFileBytes(result), std::string(4, '\0'));
    EXPECT_EQ(ReadFileBytes(folder.File("stderr.txt")).find(Str("BuildControllerTooLarge")),
              std::string::npos);
    // The header's frame count, after the frame size's bit-packed rectangle:
    // three frames of 2 s at 20 frames a second.
    const std::string movie = ReadFileBytes(folder.File("Narrow.swf"));
    ASSERT_GT(movie.size(), 30u);
    const size_t rectBytes = (5 + 4 * (static_cast<uint8_t>(movie[8]) >> 3) + 7) / 8;
    const size_t count = 8 + rectBytes + 2;
    EXPECT_GE(static_cast<uint8_t>(movie[count]) | static_cast<uint8_t>(movie[count + 1]) << 8,
              3 * 40);
}

}  // namespace
}  // namespace vidlomar
