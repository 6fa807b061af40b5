/*
 * Runs backups and restores on real zip files in a temporary folder and judges them by the folder
 * tree left behind. A round trip comes first, then the restore is given odd entry names, damaged
 * bytes, false sizes and a file that cannot take its name. Where a restore fails, the target
 * folder must look as it did before. Archives that WriteBackupArchive would not produce are built
 * with libzip or the zip fixture, and libzip is also used to inspect a written archive without
 * going through the restore.
 */
#include "archive/backup_archive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include "fs/file_bytes.h"
#include "support/folder_contents.h"
#include "support/temp_folder.h"
#include "support/zip_fixture.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;
using testing::EntriesBelow;

// An archive made with entry names no backup of ours would hold.
void WriteHostileArchive(const std::string& path) {
    // An ASSERT in a helper leaves only the helper, so a test that calls this goes on after a
    // failure here and fails on its own checks.
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    // libzip keeps a pointer to the text instead of a copy and reads it at zip_close. String
    // literals live long enough for that; a local buffer inside the lambda would not.
    const auto add = [&](const char* name, const char* text) {
        zip_source_t* source = zip_source_buffer(archive, text, std::strlen(text), 0);
        return zip_file_add(archive, name, source, ZIP_FL_OVERWRITE);
    };
    add("../escaped.txt", "a");
    add("/etc/absolute.txt", "b");
    add("deep/folder/plain.txt", "c");
    add("..\\backslash.txt", "d");
    add("..", "e");
    zip_dir_add(archive, "somedir/", 0);
    // A link in a zip is an ordinary entry whose data is the link's target. What makes it a link
    // is the Unix mode in the upper 16 bits of the external attributes, hence the shift by 16.
    const zip_int64_t link = add("link", "/etc/passwd");
    zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(link), 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    // libzip writes the archive file only here, so a failure in any of the entries added above
    // shows up at this call at the latest.
    ASSERT_EQ(zip_close(archive), 0);
}

TEST(BackupArchive, RestoresIdenticalFilesAndRedirectsByName) {
    testing::TempFolder folder;
    fs::create_directories(folder.Path() / "data");
    std::string binary;
    // 31 is odd, so i * 31 % 256 goes through all 256 byte values, zero included, before it
    // repeats. A copy that stopped at a zero byte or changed line ends would not match.
    for (int i = 0; i < 70000; ++i)
        binary += static_cast<char>(i * 31 % 256);
    // The two names in data differ in the case of their first letter as well as in their
    // extension, and both spellings must survive the round trip.
    WriteFileAtomically(folder.File("data/frame1.vqz"), binary);
    WriteFileAtomically(folder.File("data/Frame1.mp3"), "mp3");
    WriteFileAtomically(folder.File("Demo.vqp"), "[Project]\r\nFolder=12345\r\n");
    // Starts at -1 so that a progress callback that is never called can't pass for a finished one.
    int lastPercent = -1;
    WriteBackupArchive(
        folder.File("Demo.sqz"),
        {folder.File("data/frame1.vqz"), folder.File("data/Frame1.mp3"), folder.File("Demo.vqp")},
        [&](int percent) { lastPercent = percent; });
    EXPECT_EQ(lastPercent, 100);
    {
        // Compressed frame data and clips are stored as they are, the rest deflated.
        zip_t* archive = zip_open(folder.File("Demo.sqz").c_str(), ZIP_RDONLY, nullptr);
        ASSERT_NE(archive, nullptr);
        zip_stat_t stat;
        // The entries are looked up by bare file name: the data folder the sources came from is
        // not part of the name in the archive.
        for (const auto& [name, method] : {std::pair<const char*, int>{"frame1.vqz", ZIP_CM_STORE},
                                           {"Frame1.mp3", ZIP_CM_STORE},
                                           {"Demo.vqp", ZIP_CM_DEFLATE}}) {
            ASSERT_EQ(zip_stat(archive, name, 0, &stat), 0) << name;
            EXPECT_EQ(stat.comp_method, method) << name;
        }
        zip_close(archive);
    }

    fs::create_directories(folder.Path() / "restored" / "projects");
    fs::create_directories(folder.Path() / "restored" / "67890");
    // The callback is asked with the entry's name. A path sends the file there, as for Demo.vqp,
    // and nullopt leaves it in the target folder under its own name.
    const auto files =
        RestoreBackupArchive(folder.File("Demo.sqz"), folder.File("restored/67890"),
                             [&](const std::string& name) -> std::optional<std::string> {
                                 if (name.find(".vqp") == std::string::npos)
                                     return std::nullopt;
                                 return folder.File("restored/projects/" + name);
                             });
    EXPECT_EQ(files.size(), 3u);
    EXPECT_EQ(ReadFileBytes(folder.File("restored/67890/frame1.vqz")), binary);
    EXPECT_EQ(ReadFileBytes(folder.File("restored/67890/Frame1.mp3")), "mp3");
    EXPECT_EQ(ReadFileBytes(folder.File("restored/projects/Demo.vqp")),
              "[Project]\r\nFolder=12345\r\n");
    // The listing covers folders as well as files, so a leftover from the restore anywhere below
    // restored would show up. Capitals sort before small letters.
    EXPECT_EQ(EntriesBelow(folder.Path() / "restored"),
              (std::vector<std::string>{"67890", "67890/Frame1.mp3", "67890/frame1.vqz", "projects",
                                        "projects/Demo.vqp"}));
}

TEST(BackupArchive, AHostileArchiveWritesOnlyIntoItsFolder) {
    testing::TempFolder folder;
    WriteHostileArchive(folder.File("evil.sqz"));
    fs::create_directories(folder.Path() / "target");
    // Each file entry is cut down to the last part of its name, with slash and backslash both
    // taken as separators: ../escaped.txt lands as target/escaped.txt. The entry named "..", the
    // folder entry and the link produce nothing.
    RestoreBackupArchive(folder.File("evil.sqz"), folder.File("target"));
    EXPECT_EQ(EntriesBelow(folder.Path()),
              (std::vector<std::string>{"evil.sqz", "target", "target/absolute.txt",
                                        "target/backslash.txt", "target/escaped.txt",
                                        "target/plain.txt"}));
    // is_symlink looks at the entry itself and does not follow it, so a restored link would be
    // noticed whether or not its target exists.
    EXPECT_FALSE(fs::is_symlink(folder.Path() / "target" / "link"));
}

TEST(BackupArchive, DamagedOrForeignArchivesRestoreNothing) {
    testing::TempFolder folder;
    WriteFileAtomically(folder.File("a.bin"), std::string(50000, 'x') + "tail");
    WriteBackupArchive(folder.File("good.sqz"), {folder.File("a.bin")});
    std::string damaged = ReadFileBytes(folder.File("good.sqz"));
    // A local header takes 30 bytes and the name a.bin five more, so byte 40 is past both. The XOR
    // is sure to change the byte while the file keeps its length and its directory.
    damaged[40] ^= 0x55;  // inside the compressed data
    WriteFileAtomically(folder.File("damaged.sqz"), damaged);
    WriteFileAtomically(folder.File("text.sqz"), "this is not an archive at all");
    // A zip is found through the directory at its end. The first 60 bytes lack it, so this file is
    // refused with the same text as one that was never an archive.
    WriteFileAtomically(folder.File("cut.sqz"),
                        ReadFileBytes(folder.File("good.sqz")).substr(0, 60));
    fs::create_directories(folder.Path() / "target");

    struct Case {
        const char* file;
        const char* text;
    };
    for (const Case& c :
         {Case{"damaged.sqz", "Cannot read archive"}, Case{"text.sqz", "Invalid archive type"},
          Case{"cut.sqz", "Invalid archive type"}, Case{"missing.sqz", "Cannot read archive"}}) {
        try {
            RestoreBackupArchive(folder.File(c.file), folder.File("target"));
            // ADD_FAILURE records the failure without leaving the loop, so the remaining cases
            // still run.
            ADD_FAILURE() << c.file << " was restored";
        } catch (const TArchiveError& error) {
            EXPECT_EQ(error.Text(), c.text) << c.file;
        }
        // All cases share one target folder, so it is checked after each one; a file left by an
        // earlier case would otherwise be blamed on a later one.
        EXPECT_TRUE(fs::is_empty(folder.Path() / "target")) << c.file;
    }
    // Nothing of the staging is left beside the target either.
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".restore"), std::string::npos);
    }
}

TEST(BackupArchive, SizesTheArchiveDeclaresBoundTheRestore) {
    const uint64_t gb = uint64_t{1} << 30;
    struct Case {
        uint64_t declared;
        uint64_t free;
        const char* refusal;  // nullptr: the restore may go ahead
    };
    // The limit itself is still allowed and one byte more is not. Size is judged before space: 5
    // GB into 1 GB free is refused as too large, although the disk is too small as well.
    for (const Case& c :
         {Case{1 << 20, 10 * gb, nullptr}, Case{kMaxRestoreBytes, 10 * gb, nullptr},
          Case{kMaxRestoreBytes + 1, 10 * gb, "Archive too large to restore (over 4 GB)"},
          Case{5 * gb, gb, "Archive too large to restore (over 4 GB)"},
          Case{gb, gb / 2, "Not enough free disk space to restore the archive"}}) {
        const std::optional<std::string> refusal = RestoreSizeRefusal(c.declared, c.free);
        EXPECT_EQ(refusal.value_or(""), c.refusal ? c.refusal : "")
            << c.declared << " into " << c.free;
    }
}

TEST(BackupArchive, AnArchiveThatCannotBePutInPlaceLeavesTheTargetAsItWas) {
    testing::TempFolder folder;
    fs::create_directories(folder.Path() / "target");
    WriteFileAtomically(folder.File("target/keep.txt"), "before");
    // Two megabytes of zeros deflate to very little, so a small archive can hold an entry that
    // grows far beyond the 1024 bytes it declares.
    const std::string zeros(2 << 20, '\0');
    struct Case {
        const char* what;
        std::vector<testing::ZipFixtureEntry> entries;
        const char* text;
    };
    // The optional third value of an entry is the size the archive declares for it. In the third
    // case each file declares 3,000,000,000 bytes, which is below 4 GB, so only the sum of
    // 6,000,000,000 gives the archive away. The 304-letter name exceeds the 255 bytes that common
    // file systems allow.
    const Case cases[] = {
        {"inflates past its declared size",
         {{"keep.txt", "new"}, {"bomb.bin", zeros, 1024}},
         "Cannot read archive"},
        {"inflates short of its declared size",
         {{"short.bin", "abc", 2 << 20}},
         "Cannot read archive"},
        {"declares more than a restore may write",
         {{"keep.txt", "new"}, {"a.bin", "a", 3'000'000'000}, {"b.bin", "b", 3'000'000'000}},
         "Archive too large to restore (over 4 GB)"},
        // The last file cannot take its name: the ones put in place before it go back.
        {"holds a name too long for the file system",
         {{"keep.txt", "new"}, {"a.bin", "a"}, {std::string(304, 'n'), "long"}},
         "Overwriting file failed"},
    };
    for (const Case& c : cases) {
        // Every case writes to the same archive name, so the listing expected below is the same
        // for all of them.
        const std::string archive = folder.File("hostile.sqx");
        testing::WriteZipFixture(archive, c.entries);
        try {
            RestoreBackupArchive(archive, folder.File("target"));
            ADD_FAILURE() << c.what << ": restored";
        } catch (const TArchiveError& error) {
            EXPECT_EQ(error.Text(), c.text) << c.what;
        }
        EXPECT_EQ(EntriesBelow(folder.Path()),
                  (std::vector<std::string>{"hostile.sqx", "target", "target/keep.txt"}))
            << c.what;
        // Three of the cases bring a keep.txt of their own with the text "new". Finding "before"
        // shows that the old file was either never replaced or was put back.
        EXPECT_EQ(ReadFileBytes(folder.File("target/keep.txt")), "before") << c.what;
    }
}

TEST(BackupArchive, ANewArchiveReplacesTheOldOneAndLeavesNoOtherFile) {
    testing::TempFolder folder;
    WriteFileAtomically(folder.File("a.vqp"), "first");
    WriteBackupArchive(folder.File("b.sqz"), {folder.File("a.vqp")});
    WriteFileAtomically(folder.File("a.vqp"), "second, longer");
    // Writing over an existing archive must leave one file with only the new content; a temporary
    // file left beside it would appear in the listing.
    WriteBackupArchive(folder.File("b.sqz"), {folder.File("a.vqp")});
    EXPECT_EQ(EntriesBelow(folder.Path()), (std::vector<std::string>{"a.vqp", "b.sqz"}));
    fs::create_directories(folder.Path() / "out");
    RestoreBackupArchive(folder.File("b.sqz"), folder.File("out"),
                         [](const std::string&) { return std::nullopt; });
    EXPECT_EQ(ReadFileBytes(folder.File("out/a.vqp")), "second, longer");
}

TEST(BackupArchive, AMissingSourceFileFailsWithoutAnArchive) {
    testing::TempFolder folder;
    try {
        WriteBackupArchive(folder.File("b.sqz"), {folder.File("nope.vqz")});
        ADD_FAILURE();
    } catch (const TArchiveError& error) {
        EXPECT_EQ(error.Text(), "Cannot read file");
    }
    // The source is missing, so not even a partly written archive may remain under the final name.
    EXPECT_FALSE(fs::exists(folder.File("b.sqz")));
}

}  // namespace
}  // namespace vidlomar
