/*
 * Checks the web page written for a movie, from filling the template to the files laid beside it,
 * as well as projector files and the index of several movies. Text functions are compared with
 * exact strings; the file tests work in a temporary folder with a tiny player and the shipped
 * templates. WritePageFiles takes all its paths and values in one TPageFiles, so a failure case
 * starts from a working set and replaces a path or two. After a failed export the tests also look
 * at what is left on disk.
 */
#include "movie_page.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "build_statistics.h"
#include "fs/file_bytes.h"
#include "page_export.h"
#include "strings/string_table.h"
#include "support/folder_contents.h"
#include "support/temp_folder.h"

namespace vidlomar::testing {
namespace {

namespace fs = std::filesystem;

// The macro must expand to a string literal, since the slash is joined to it at compile time; file
// names are appended directly.
const std::string kShippedFolder = VIDLOMAR_SHIPPED_BUILD_DIR "/";

// Only the movie name and title vary between the cases; size and looping are fixed, and both
// scripts are empty.
TPageValues Values(std::string name, std::string title) {
    return {.movieName = std::move(name),
            .movieWidth = 640,
            .movieHeight = 480,
            .loopMovie = true,
            .title = std::move(title),
            .scoringScript = "",
            .javaScript = ""};
}

TEST(MoviePageTest, PlaceholdersAreFilledOnceWithEscapedValues) {
    struct Case {
        std::string templateText;
        TPageValues values;
        std::string page;
    };
    // Titles are escaped as HTML, movie names as parts of a URL: a space becomes %20, and each
    // Arabic letter gives two escapes, one for each UTF-8 byte. A placeholder needs no separator
    // after it, as in @MOVIEWIDTHx, while a lone @ or an unknown name stays as it is.
    const std::vector<Case> cases = {
        {"<title>@MOVIETITLE</title>", Values("a.swf", "</title><script>alert(1)</script>"),
         "<title>&lt;/title&gt;&lt;script&gt;alert(1)&lt;/script&gt;</title>"},
        {"x=\"@MOVIENAME\"", Values("a \"b\" <c> & d.swf", "t"),
         "x=\"a%20%22b%22%20%3Cc%3E%20%26%20d.swf\""},
        {"@MOVIENAME", Values("فيلم.swf", "t"), "%D9%81%D9%8A%D9%84%D9%85.swf"},
        // A value holding a placeholder is inserted once and never searched again.
        {"@MOVIETITLE|@MOVIEJAVASCRIPT", Values("a.swf", "@MOVIETITLE @MOVIEJAVASCRIPT"),
         "@MOVIETITLE @MOVIEJAVASCRIPT|"},
        {"@MOVIEWIDTHx@MOVIEHEIGHT @MOVIELOOP @ @MOVIE", Values("a.swf", "t"),
         "640x480 true @ @MOVIE"},
        {"'@MOVIETITLE'", Values("a.swf", "it's & <b>"), "'it&#39;s &amp; &lt;b&gt;'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillPageTemplate(c.templateText, c.values), c.page) << c.templateText;
}

TEST(MoviePageTest, ScriptBlockCallsScoringThenEachPageScriptInOrder) {
    EXPECT_EQ(FsCommandScriptBlock("", {}, 0), "");
    // The scripts come as one flat list of lines, four for each function, and the last argument
    // tells how many functions rd1, rd2 and so on to call.
    const std::string block = FsCommandScriptBlock(
        "function doScoring(c,a){}",
        {"function rd1()", "{", "one()", "}", "function rd2()", "{", "x='</script>'", "}"}, 2);
    // A closing script tag inside a page script would end the block early in the browser, so it is
    // written as <\/script>, which means the same within a JavaScript string.
    const std::string expected =
        "<script language=\"JavaScript\">\n<!--\nfunction doScoring(c,a){}\n"
        "function rd1()\n{\none()\n}\nfunction rd2()\n{\nx='<\\/script>'\n}\n"
        "function vidlomar_DoFSCommand(command, args)\n{\n   doScoring(command,args);\n"
        "   if (command == \"rd1\") { rd1() }\n   if (command == \"rd2\") { rd2() }\n}\n"
        "//  -->\n</script>\n<script LANGUAGE=\"VBScript\">\n<!--\n"
        "Sub vidlomar_FSCommand(ByVal command, ByVal args)\n"
        "   call vidlomar_DoFSCommand(command, args)\nend sub\n-->\n</script>\n";
    EXPECT_EQ(block, expected);
    // Page scripts alone: no call of doScoring.
    EXPECT_EQ(FsCommandScriptBlock("", {"function rd1()", "{", "", "}"}, 1).find("doScoring"),
              std::string::npos);
}

TEST(MoviePageTest, ScoringScriptOnlyWhenUsedAndPresent) {
    TempFolder folder;
    const std::string path = folder.Path().string() + "/";
    // Scoring is used here but the file is not there yet: the result is empty, not an error.
    EXPECT_EQ(ScoringScriptOf(true, path), "");
    WriteFileAtomically(path + "scoring.js", "function doScoring(c, a) {}");
    EXPECT_EQ(ScoringScriptOf(false, path), "");
    EXPECT_EQ(ScoringScriptOf(true, path), "function doScoring(c, a) {}");
}

TEST(MoviePageTest, ExportFoldersAndPagePaths) {
    // A dot counts only in the last part of the path: Movies.old becomes Movies, with or without a
    // slash at its end, while u.x and .local further up stay. The result ends in one slash.
    const std::vector<std::pair<std::string, std::string>> folders = {
        {"/home/u/Movies.old", "/home/u/Movies/"},
        {"/home/u/Movies.old/", "/home/u/Movies/"},
        {"/home/u/.local/share/vidlomar/Projects/", "/home/u/.local/share/vidlomar/Projects/"},
        {"/home/u.x/Movies", "/home/u.x/Movies/"},
        {"/tmp/أفلام & \"x\"", "/tmp/أفلام & \"x\"/"},
    };
    for (const auto& [typed, folder] : folders)
        EXPECT_EQ(ExportFolderOf(typed), folder) << typed;
    EXPECT_EQ(PagePathOf("/a.b/Demo.swf"), "/a.b/Demo.htm");
    // The name is cut at its first dot, so Demo.v2.swf gives Demo.htm; the dot in the folder name
    // a.b above is left alone.
    EXPECT_EQ(PagePathOf("/a/Demo.v2.swf"), "/a/Demo.htm");
}

// The shipped templates, a player folder and an export folder.
class PageFilesTest : public ::testing::Test {
  protected:
    // The player folder holds a script, a WebAssembly file and a source map. The map is there to
    // show that it is not copied.
    void SetUp() override {
        player = temp.File("player") + "/";
        fs::create_directories(player);
        WriteFileAtomically(player + "ruffle.js", "// player");
        WriteFileAtomically(player + "core.wasm", "wasm");
        WriteFileAtomically(player + "ruffle.js.map", "{}");
        out = temp.File("out") + "/";
        fs::create_directories(out);
    }
    // Describes an export that should succeed. The movie itself is not created, as the page only
    // names it.
    TPageFiles Files(const std::string& name, PageTemplate kind = PageTemplate::Standard) {
        return {.templatePath = kShippedFolder + TemplateFileName(kind),
                .playerFolder = player,
                .pagePath = out + name + ".htm",
                .values = Values(name + ".swf", name)};
    }
    TempFolder temp;
    std::string player;
    std::string out;
};

TEST_F(PageFilesTest, EveryShippedTemplateMakesAValidPageWithThePlayerBesideIt) {
    for (const PageTemplate kind :
         {PageTemplate::Standard, PageTemplate::PocketPC, PageTemplate::FullScreen}) {
        // Each template writes over the same Demo.htm, so the page is read back before the next
        // round.
        WritePageFiles(Files("Demo", kind));
        const std::string page = ReadFileBytes(out + "Demo.htm");
        EXPECT_TRUE(page.starts_with("<!DOCTYPE html>")) << TemplateFileName(kind);
        EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
        EXPECT_NE(page.find("<title>Demo</title>"), std::string::npos);
        EXPECT_NE(page.find("data-movie=\"Demo.swf\""), std::string::npos);
        // The id is also the prefix of vidlomar_DoFSCommand in the script block, so the two must
        // be changed together.
        EXPECT_NE(page.find("player.id = \"vidlomar\""), std::string::npos);
        // Catches any placeholder left unfilled, which also means that a shipped template may not
        // use @ for anything else.
        EXPECT_EQ(page.find('@'), std::string::npos) << "a placeholder left in " << page;
    }
    EXPECT_EQ(ReadFileBytes(out + "ruffle/ruffle.js"), "// player");
    EXPECT_TRUE(fs::exists(out + "ruffle/core.wasm"));
    EXPECT_FALSE(fs::exists(out + "ruffle/ruffle.js.map"));
}

TEST_F(PageFilesTest, AFailedPageLeavesTheOldPageWholeAndSaysWhy) {
    WriteFileAtomically(out + "Demo.htm", "old page");
    // The length is given because the text holds a zero byte that would otherwise end it: 20
    // characters, the zero and 0xff make 22. The placeholder is present, so only the binary bytes
    // can be the reason for refusal.
    WriteFileAtomically(temp.File("binary.htm"), std::string("@MOVIENAME vidlomar \0\xff", 22));
    WriteFileAtomically(temp.File("plain.htm"), "<html>no placeholders</html>");
    // A plain file where a folder is needed makes saving a page below it fail, whatever the user's
    // rights.
    WriteFileAtomically(temp.File("notafolder"), "x");
    struct Case {
        std::string templatePath;
        std::string playerFolder;
        std::string pagePath;
        std::string messageKey;
    };
    const std::string standard = kShippedFolder + "standard.htm";
    // Each case has one thing wrong, so the message can be tied to its cause.
    const std::vector<Case> cases = {
        {temp.File("missing.htm"), player, out + "Demo.htm", "PageTemplateMissing"},
        {temp.File("binary.htm"), player, out + "Demo.htm", "PageTemplateDamaged"},
        {temp.File("plain.htm"), player, out + "Demo.htm", "PageTemplateDamaged"},
        {standard, temp.File("noplayer"), out + "Demo.htm", "PagePlayerMissing"},
        {standard, player, temp.File("notafolder") + "/Demo.htm", "BuildCannotSave"},
    };
    for (const Case& c : cases) {
        TPageFiles files = Files("Demo");
        files.templatePath = c.templatePath;
        files.playerFolder = c.playerFolder;
        files.pagePath = c.pagePath;
        try {
            WritePageFiles(files);
            ADD_FAILURE() << "no error for " << c.messageKey;
        } catch (const std::runtime_error& error) {
            // The message has a path in place of %s, so only the 12 characters of fixed text after
            // it are compared.
            const std::string& format = Str(c.messageKey);
            EXPECT_NE(std::string(error.what()).find(format.substr(format.find("%s") + 2, 12)),
                      std::string::npos)
                << error.what();
        }
        EXPECT_EQ(ReadFileBytes(out + "Demo.htm"), "old page") << c.messageKey;
    }
    // Neither a temporary file nor a copied player may remain, even where the player was available
    // and the page failed.
    EXPECT_EQ(EntriesBelow(out), std::vector<std::string>{"Demo.htm"}) << "nothing else written";
}

TEST_F(PageFilesTest, ExportOverAPageReplacesItAndAnUnwritableFolderIsRefused) {
    WriteFileAtomically(out + "Demo.htm", "old page");
    WritePageFiles(Files("Demo"));
    EXPECT_NE(ReadFileBytes(out + "Demo.htm"), "old page");
    // Permission bits do not stop root, so the rest would fail there; the test leaves before the
    // folder is made read-only.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into a read-only folder";
    ::chmod(out.c_str(), 0555);
    // A failed EXPECT does not leave the test, so the write permission is given back afterwards in
    // either case.
    EXPECT_THROW(WritePageFiles(Files("Other")), TPageExportError);
    ::chmod(out.c_str(), 0755);
    EXPECT_FALSE(fs::exists(out + "Other.htm"));
}

TEST_F(PageFilesTest, HostileNamesMakePagesThatNameTheirMovie) {
    // With .htm the long name has 204 bytes, within the 255 that common file systems allow; the
    // name of over 300 at the end is past it.
    const std::vector<std::string> names = {"a \"quoted\" <b> & c", "فيلم عربي",
                                            std::string(200, 'x'), "it's"};
    for (const std::string& name : names) {
        WritePageFiles(Files(name));
        const std::string page = ReadFileBytes(out + name + ".htm");
        // The name is a URL inside an HTML attribute, so it is escaped for the URL first and the
        // result then for HTML.
        EXPECT_NE(page.find("data-movie=\"" + HtmlEscape(UrlSegmentEscape(name + ".swf")) + "\""),
                  std::string::npos);
        EXPECT_NE(page.find("<title>" + HtmlEscape(name) + "</title>"), std::string::npos);
    }
    // A name longer than a file name may be is refused, with nothing left.
    EXPECT_THROW(WritePageFiles(Files("فيلم" + std::string(300, 'x'))), TPageExportError);
}

TEST_F(PageFilesTest, ProjectorIsStubFlagsAndMovieAndAMissingStubWritesNothing) {
    WriteFileAtomically(temp.File("stub.exe"), "STUB");
    for (const bool windowed : {false, true}) {
        // Written again in each round because making the projector uses up the movie file.
        WriteFileAtomically(out + "Demo.swf", "FWSmovie");
        MakeProjectorFile(temp.File("stub.exe"), out + "Demo.swf", out + "Demo.exe", windowed);
        // Four parts follow one another: the stub, one byte that is 1 for a window and 0
        // otherwise, a zero byte, and the movie. The zeros are added as single characters, since
        // inside a literal they would end the text.
        EXPECT_EQ(ReadFileBytes(out + "Demo.exe"),
                  std::string("STUB") + std::string(1, windowed ? '\1' : '\0') + '\0' + "FWSmovie");
        EXPECT_FALSE(fs::exists(out + "Demo.swf"));
    }
    // The projector of the last round must go, or the check below that none was written would find
    // it.
    fs::remove(out + "Demo.exe");
    WriteFileAtomically(out + "Demo.swf", "FWSmovie");
    try {
        MakeProjectorFile(temp.File("flashPlayer.exe"), out + "Demo.swf", out + "Demo.exe", false);
        ADD_FAILURE() << "no error";
    } catch (const TPageExportError& error) {
        EXPECT_NE(std::string(error.what()).find(temp.File("flashPlayer.exe")), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(out + "Demo.exe"));
    // When the stub is missing the movie is kept, unlike after a success.
    EXPECT_EQ(ReadFileBytes(out + "Demo.swf"), "FWSmovie");
}

TEST(MovieIndexTest, LinesLinkToEachPageWithItsEscapedTitle) {
    // Without a title the link shows the page's name without its extension, and without
    // information the line breaks are left out too.
    EXPECT_EQ(MovieIndexLine("Demo.htm", "", ""), "<a href=\"Demo.htm\">Demo</a> ");
    EXPECT_EQ(MovieIndexLine("a b&c.htm", "<T>", "[1:05]"),
              "<a href=\"a%20b%26c.htm\">&lt;T&gt;</a> [1:05]<br><br>");
    // The body is made of finished index lines, so its markup goes into the page unescaped.
    const std::string page = MovieIndexPage("Index", "<a href=\"x.htm\">x</a> ");
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
    EXPECT_NE(page.find("<a href=\"x.htm\">x</a>"), std::string::npos);
}

TEST(MovieIndexTest, AMoviesStatisticsBecomeItsPlayTimeAndOtherInformationStays) {
    // Information that is a movie's statistics, whether a short text of that form or the output of
    // MovieInfoText, is replaced by the play time in brackets. Empty information stays empty, and
    // a text of the user's own is shown unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"Size: 12k\rLowest Stream: 56k Modem", "[0:42]"},
        {MovieInfoText({}, 64, 48), "[0:42]"},
        {"A tour of the invoice screen", "A tour of the invoice screen"},
    };
    for (const auto& [info, shown] : cases)
        EXPECT_EQ(MovieIndexInformation(info, "0:42"), shown) << info;
}

}  // namespace
}  // namespace vidlomar::testing
