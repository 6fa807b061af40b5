/*
 * Builds zip archives with WriteZipPackage and checks both what arrives and what stays when the
 * work does not finish. In the first test Python's zipfile, run as a child process, lists the
 * entries and verifies their data, so the writer is not judged by its own reader. The second
 * starts from an archive already in place, which a Cancel and an error must both leave as it was.
 */
#include "core/zip_package.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "distribution/run_program.h"
#include "errors.h"
#include "fs/file_bytes.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

// Python's zipfile lists the archive: "name=size" per entry, then "ok" when
// every entry's data checks.
const char* const kListZip =
    "import sys, zipfile\n"
    "z = zipfile.ZipFile(sys.argv[1])\n"
    "for i in z.infolist():\n"
    "    print(f'{i.filename}={len(z.read(i))}')\n"
    "print('bad=' + str(z.testzip()))\n";

TEST(ZipPackageTest, FilesAndBytesArriveUnderTheirUtf8NamesForAnIndependentReader) {
    testing::TempFolder folder;
    WriteFileAtomically(folder.File("movie.swf"), std::string(300000, 'x'));
    WriteFileAtomically(folder.File("empty"), "");
    const std::string zip = folder.File("جولة.zip");
    // An entry takes its content either from sourcePath or from bytes, and the other field stays
    // empty. The three entries cover a large file, an empty file and text from memory that is
    // stored without compression.
    ASSERT_TRUE(WriteZipPackage(zip, {{.name = "جولة/جولة.swf",
                                       .sourcePath = folder.File("movie.swf"),
                                       .bytes = {},
                                       .compress = true},
                                      {.name = "جولة/ruffle/empty.js",
                                       .sourcePath = folder.File("empty"),
                                       .bytes = {},
                                       .compress = true},
                                      {.name = "جولة/جولة.htm",
                                       .sourcePath = {},
                                       .bytes = "<html></html>",
                                       .compress = false}}));
    const testing::ProgramRun run = testing::RunProgram({"/usr/bin/python3", "-c", kListZip, zip});
    ASSERT_EQ(run.exitCode, 0);
    // The names serve as keys, so none of them may contain '='. The sizes are those after
    // unpacking: "<html></html>" has 13 bytes. A value of None for "bad" means that no entry
    // failed its checksum.
    std::map<std::string, std::string> entries = testing::KeyValueLines(run.output);
    EXPECT_EQ(entries["جولة/جولة.swf"], "300000");
    EXPECT_EQ(entries["جولة/ruffle/empty.js"], "0");
    EXPECT_EQ(entries["جولة/جولة.htm"], "13");
    EXPECT_EQ(entries["bad"], "None");
}

TEST(ZipPackageTest, ACancelOrAMissingFileLeavesTheOldArchiveAndNothingBesideIt) {
    testing::TempFolder folder;
    const std::string zip = folder.File("kept.zip");
    WriteFileAtomically(zip, "old");
    WriteFileAtomically(folder.File("big"), std::string(4 * 1024 * 1024, 'y'));
    const std::vector<TZipEntry> entries = {
        {.name = "big", .sourcePath = folder.File("big"), .bytes = {}, .compress = true}};
    // The callback lets the work go on while done is below 0.2 and cancels from there on, which
    // makes the call return false.
    EXPECT_FALSE(WriteZipPackage(zip, entries, [](double done) { return done < 0.2; }));
    EXPECT_TRUE(ReadFileBytes(zip) == "old");
    // A source file that is not there throws instead of returning false.
    EXPECT_THROW(
        WriteZipPackage(
            zip,
            {{.name = "gone", .sourcePath = folder.File("gone"), .bytes = {}, .compress = true}}),
        TFileError);
    EXPECT_TRUE(ReadFileBytes(zip) == "old");
    // The old archive and "big" are the two files expected; an unfinished archive left behind
    // would be a third.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    EXPECT_EQ(files, 2u);
}

}  // namespace
}  // namespace vidlomar
