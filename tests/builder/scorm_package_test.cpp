/*
 * Checks the text of a SCORM manifest and script element, then writes real packages from a staged
 * folder and reads them back with libzip. The manifest's file list is taken from the staging
 * folder, and the writer packs the manifest and the listed files from that same folder. The
 * reading side shares no code with the writer, so a package is judged by another implementation.
 * The last test runs failures before a success on one target path, to show that the old package
 * survives until a new one is complete.
 */
#include "scorm_package.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fs/file_bytes.h"
#include "movie_builder.h"
#include "project/project_settings.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;

// Every entry of a ZIP with its bytes, in the archive's order, read by
// libzip.
std::vector<std::pair<std::string, std::string>> ReadZip(const std::string& path) {
    int error = 0;
    // ZIP_CHECKCONS makes libzip compare the archive's headers with each other and refuse to open
    // it when they disagree.
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    EXPECT_NE(archive, nullptr) << path;
    std::vector<std::pair<std::string, std::string>> entries;
    // EXPECT_NE does not end the function, and ASSERT cannot be used in one that returns a value.
    // Callers then see an empty list and fail on its size.
    if (!archive)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        // stat.size is the unpacked length, so one read must return exactly that many bytes; a
        // shorter read fails the test.
        std::string bytes(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        EXPECT_EQ(zip_fread(file, bytes.data(), bytes.size()),
                  static_cast<zip_int64_t>(bytes.size()));
        zip_fclose(file);
        // The pair takes its own copy of the name, since stat.name points into memory that the
        // archive owns until zip_close.
        entries.emplace_back(stat.name, bytes);
    }
    zip_close(archive);
    return entries;
}

TEST(ScormManifest, ProjectTextsAreEscapedAndWhatXmlCannotHoldIsLeftOut) {
    // In the broken UTF-8 row only the bad bytes go: 0xC3 is dropped and its "(" kept, the cut-off
    // 0xE2 0x82 is dropped and the blank kept, and the complete four-byte character stays. The
    // last row is well-formed UTF-8 for U+FFFE, which XML excludes. DEL (0x7F) is allowed and
    // stays. The NUL row needs its explicit length of 6, or the string would end after "a".
    const struct {
        std::string text;
        std::string xml;
    } cases[] = {
        {"Tom & Jerry <b>", "Tom &amp; Jerry &lt;b&gt;"},
        {"\"quoted\" 'too'", "&quot;quoted&quot; &apos;too&apos;"},
        {"فاتورة المبيعات", "فاتورة المبيعات"},
        // A CR survives the parser as a reference; NUL, other controls and
        // broken UTF-8 are no XML characters at all.
        {"one\rtwo\nthree\tfour", "one&#13;two\nthree\tfour"},
        {std::string("a\0b\x01"
                     "c\x7f",
                     6),
         "abc\x7f"},
        {"\xC3(\xE2\x82 \xF0\x9F\x98\x80", "( \xF0\x9F\x98\x80"},
        {"\xEF\xBF\xBE", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlEscape(c.text), c.xml) << c.text;

    // The same kind of text goes through different rules by place. Title and description are
    // escaped, file names become URLs, and in the identifier each character outside the allowed
    // set turns into "_": " & " gives three of them.
    const std::string xml = ScormManifestXml({.identifier = "Tom & Jerry فاتورة",
                                              .title = "Tom & Jerry <فاتورة>",
                                              .description = "a < b\rc & d",
                                              .launchFile = "index.htm",
                                              .files = {"index.htm", "ruffle/my file.js"},
                                              .masteryScore = 80});
    EXPECT_NE(xml.find("<title>Tom &amp; Jerry &lt;فاتورة&gt;</title>"), std::string::npos);
    EXPECT_NE(xml.find("<imsmd:langstring>a &lt; b&#13;c &amp; d</imsmd:langstring>"),
              std::string::npos);
    // The title's "<" before the Arabic word must not reach the XML raw, where it would open an
    // element.
    EXPECT_EQ(xml.find("<فاتورة"), std::string::npos);
    // An identifier is an XML name of ASCII letters.
    EXPECT_NE(xml.find("<manifest identifier=\"vidlomar-Tom___Jerry_"), std::string::npos);
    EXPECT_NE(xml.find("<file href=\"ruffle/my%20file.js\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<adlcp:masteryscore>80</adlcp:masteryscore>"), std::string::npos);
    EXPECT_NE(xml.find("<schemaversion>1.2</schemaversion>"), std::string::npos);

    const std::string unscored = ScormManifestXml({.identifier = "x",
                                                   .title = "x",
                                                   .description = "",
                                                   .launchFile = "index.htm",
                                                   .files = {"index.htm"},
                                                   .masteryScore = std::nullopt});
    // Without a mastery score the element is left out altogether, not written empty or as 0.
    EXPECT_EQ(unscored.find("masteryscore"), std::string::npos);
}

TEST(ScormManifest, ThePageCarriesTheOptionsAndTheManifestThePassMarkOfAScoredMovie) {
    EXPECT_EQ(ScormScriptElement({.passMark = 50, .completedAtEnd = false}, 2),
              "<script src=\"vidlomar_scorm.js\" data-pass-mark=\"50\" "
              "data-completed-at-end=\"0\" data-questions=\"2\"></script>\n");
    // Values out of range are clamped: a pass mark of 250 becomes 100 and a question count of -1
    // becomes 0.
    EXPECT_NE(ScormScriptElement({.passMark = 250, .completedAtEnd = true}, -1)
                  .find("data-pass-mark=\"100\" data-completed-at-end=\"1\" data-questions=\"0\""),
              std::string::npos);

    TMovieBuildState state;
    TProjectSettings project;
    project.Name = "Course";
    project.Description = "About it";
    state.questionCount = 2;
    // The pass mark of 65 becomes the mastery score because the movie has questions; title and
    // description come from the project.
    const TScormManifest scored =
        ScormManifestFor(state, project, {.passMark = 65}, {"index.htm", "movie.swf"});
    EXPECT_EQ(scored.masteryScore, 65);
    EXPECT_EQ(scored.launchFile, "index.htm");
    EXPECT_EQ(scored.title, "Course");
    EXPECT_EQ(scored.description, "About it");
    state.questionCount = 0;
    // With no questions there is nothing to score, so the optional stays empty even though the
    // options carry a pass mark.
    EXPECT_FALSE(ScormManifestFor(state, project, {}, {}).masteryScore);
}

// Stages a small web folder for each test. SetUp must have run before Manifest(), which lists the
// files found in staging at the time of the call.
class ScormPackageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The trailing slash matters: file names are appended to this path directly.
        staging = folder.File("staging/");
        fs::create_directories(staging + "ruffle");
        WriteFileAtomically(staging + "index.htm", "<html>page</html>");
        WriteFileAtomically(staging + "movie.swf", std::string("FWS\x04", 4) + "movie");
        WriteFileAtomically(staging + "vidlomar_scorm.js", "// script");
        WriteFileAtomically(staging + "ruffle/ruffle.js", std::string(50000, 'r'));
        // A blank and Arabic letters in one name make the archive name and the manifest's URL
        // differ, so both forms are tested.
        WriteFileAtomically(staging + "ruffle/فاتورة 1.wasm", "wasm");
        package = folder.File("Course.zip");
    }
    TScormManifest Manifest() {
        return {.identifier = "Course",
                .title = "Course",
                .description = "",
                .launchFile = "index.htm",
                .files = PackageFilesOf(staging),
                .masteryScore = 80};
    }

    testing::TempFolder folder;
    std::string staging;
    std::string package;
};

TEST_F(ScormPackageTest, EveryStagedFileIsInThePackageAndListedInItsManifest) {
    const TScormManifest manifest = Manifest();
    // Paths are relative to staging with "/" between folders, and sorted. The Arabic name follows
    // "ruffle.js" because its UTF-8 bytes are greater than any ASCII letter.
    EXPECT_EQ(manifest.files,
              (std::vector<std::string>{"index.htm", "movie.swf", "ruffle/ruffle.js",
                                        "ruffle/فاتورة 1.wasm", "vidlomar_scorm.js"}));
    WriteScormPackage(staging, manifest, package);
    const auto entries = ReadZip(package);
    // The five staged files and the manifest.
    ASSERT_EQ(entries.size(), 6u);
    // The manifest first, at the root.
    EXPECT_EQ(entries[0].first, "imsmanifest.xml");
    EXPECT_EQ(entries[0].second, ScormManifestXml(manifest));
    for (size_t i = 1; i < entries.size(); ++i) {
        const auto& [name, bytes] = entries[i];
        // The manifest takes entry 0, so entry i is file i - 1 of the list.
        EXPECT_EQ(name, manifest.files[i - 1]);
        EXPECT_EQ(bytes, ReadFileBytes(staging + name)) << name;
        // The archive holds the plain name, while the manifest holds it as PackageHref encodes it.
        EXPECT_NE(entries[0].second.find("<file href=\"" + PackageHref(name) + "\"/>"),
                  std::string::npos)
            << name;
    }
    // No temporary file may stay beside the finished package.
    EXPECT_FALSE(fs::exists(package + ".writing"));
}

TEST_F(ScormPackageTest, AFailedOrCancelledPackageLeavesTheOldOneAsItWas) {
    WriteFileAtomically(package, "the package of yesterday");
    // A file the manifest lists that is not there.
    TScormManifest missing = Manifest();
    // Added at the end of the list, after files that do exist.
    missing.files.push_back("gone.js");
    EXPECT_THROW(WriteScormPackage(staging, missing, package), TScormPackageError);
    EXPECT_EQ(ReadFileBytes(package), "the package of yesterday");

    int reported = 0;
    // Cancelling has an exception type of its own, so that a caller can tell it from a failure.
    EXPECT_THROW(
        WriteScormPackage(staging, Manifest(), package,
                          {.progress = [&](int) { ++reported; }, .cancelled = [] { return true; }}),
        TScormPackageCancelled);
    EXPECT_EQ(ReadFileBytes(package), "the package of yesterday");

    // A folder that cannot be written into.
    EXPECT_THROW(WriteScormPackage(staging, Manifest(), folder.File("missing/Course.zip")),
                 TScormPackageError);
    // Checked after all three unsuccessful attempts, so none of them may have left its partial
    // file behind.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
        EXPECT_FALSE(entry.path().string().ends_with(".writing")) << entry.path();

    // Starts at a value no percentage has, so 100 can only come from a progress call. This run
    // also replaces the old package.
    int last = -1;
    WriteScormPackage(
        staging, Manifest(), package,
        {.progress = [&](int percent) { last = percent; }, .cancelled = [] { return false; }});
    EXPECT_EQ(last, 100);
    EXPECT_EQ(ReadZip(package).size(), 6u);
}

}  // namespace
}  // namespace vidlomar
