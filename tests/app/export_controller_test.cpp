/*
 * Drives TExportController against a demo project in a temporary home folder and checks the files
 * written, the messages shown and the addresses opened. The fixture replaces the dialogs, the
 * browser and the message box with lambdas that record into its own fields, while movies are built
 * by a real TMovieBuildController that shares the engine, frames and options with the exporter.
 * Home, templates and project have to be in place before an export starts, which SetUp takes care
 * of. The recordings add up within a test, so loops clear the ones they count before the next
 * round.
 */
#include "main_window/export_controller.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include "app/demo_project.h"
#include "build_texts.h"
#include "dialogs/std_message.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_files.h"
#include "frames/frames.h"
#include "fs/file_bytes.h"
#include "main_window/movie_build_controller.h"
#include "paths/home_folder.h"
#include "paths/shipped_resources.h"
#include "preferences/options.h"
#include "strings/ui_text.h"
#include "support/temp_folder.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

// Takes the place of the main window for the build controller: panels are dropped and exception
// texts are collected, so a build runs without a visible window.
class QuietBuildWindow final : public TBuildWindow {
  public:
    QWidget* Widget() override { return &widget; }
    QString ProductName() const override { return "Vidlomar"; }
    void ShowPanel(const QString&, const QString&) override {}
    void HandleException(const std::string& message) override { errors.push_back(message); }
    bool CommandLineRun() const override { return true; }

    QWidget widget;
    std::vector<std::string> errors;
};

class ExportControllerTest : public ::testing::Test {
  protected:
    // The fixture's members are constructed before this runs, so code that needs the home folder
    // has to look it up after VIDLOMAR_HOME is set, not in a constructor.
    void SetUp() override {
        ::setenv("VIDLOMAR_HOME", folder.File("home").c_str(), 1);
        projectFile = testing::WriteDemoProject(folder.File("home"));
        // Page templates are read from home, so a test can delete or damage its copy and leave the
        // shipped one alone. copy_file makes no folders, which is why the project is written below
        // home first.
        for (const char* name : {"standard.htm", "pocketpc.htm", "fullscreen.htm"})
            std::filesystem::copy_file(ShippedFolder() + name, folder.File("home/") + name);
        // The table is opened and handed to the engine before LoadProject is given the same table
        // to load the frames into.
        frames.Open();
        engine.Operations().SetFramesTable(&frames);
        ASSERT_TRUE(engine.ProjectFile().LoadProject(projectFile, frames));
    }
    // The environment belongs to the whole process: without this the next test would start with
    // the home of a folder that is gone.
    void TearDown() override { ::unsetenv("VIDLOMAR_HOME"); }
    // Opens another project in place of the demo.
    void Load(const std::string& name, int widthPx, int heightPx,
              std::vector<sample::TSampleObject> objects = {}) {
        // Engine and frames are reused, so the new project takes the demo's place. A failing
        // ASSERT leaves only this helper, and the calling test carries on.
        const std::string file =
            testing::WriteDemoProject(folder.File("home"), name, widthPx, heightPx, objects);
        ASSERT_TRUE(engine.ProjectFile().LoadProject(file, frames));
    }

    // With both flags set, ExportToFiles writes a page beside the movie and passes it to openUrl.
    // The name "Tour" becomes Tour.swf and Tour.htm in `directory`.
    TExportFileOptions Choice(const std::string& directory) const {
        return {.FileName = "Tour", .Directory = directory, .HTML = true, .AndView = true};
    }

    // Members are built from top to bottom and destroyed in reverse. The later ones hold
    // references to the earlier ones, for example `builds` to `window`, `engine` and `files`, so
    // keep this order.
    testing::TempFolder folder;
    std::string projectFile;
    TFrames frames;
    TCaptureEngine engine;
    TFrameFiles files{engine};
    TOptions options;
    QuietBuildWindow window;
    TMovieBuildController builds{window, engine, frames, options, files};
    std::vector<QUrl> opened;
    std::vector<QString> messages;
    int fileOptionsAsked = 0;
    int projectorOptionsAsked = 0;
    int scormOptionsAsked = 0;
    // The answer of the SCORM options page: false acts as Cancel.
    bool scormOptionsAnswer = true;
    // The callbacks left empty are not needed, because the tests pass the export kind or the file
    // options themselves and no choice has to be asked for.
    TExportController exports{
        &window.widget,
        builds,
        engine,
        options,
        {.chooseExport = {},
         .askFileOptions =
             [this](bool projector) {
                 // A bool adds 0 or 1: a projector export raises both counters, another file
                 // export raises only fileOptionsAsked.
                 projectorOptionsAsked += projector;
                 ++fileOptionsAsked;
                 return true;
             },
         .askScormOptions =
             [this] {
                 ++scormOptionsAsked;
                 return scormOptionsAnswer;
             },
         .savePreferences = {},
         .openUrl = [this](const QUrl& url) { opened.push_back(url); },
         .showMessage = [this](const QString& text) { messages.push_back(text); },
         .showHtmlCode = [this](const QString& title,
                                const QString& text) { htmlCodes.emplace_back(title, text); },
         .showPanel = [this](const QString& heading) { panels.push_back(heading); },
         .makeProgress = {}}};
    // Declared after `exports`, whose lambdas reach these two through `this`. That works because
    // the lambdas are called by the tests' commands, when the fixture is complete.
    std::vector<std::pair<QString, QString>> htmlCodes;
    std::vector<QString> panels;
};

TEST_F(ExportControllerTest, ExportToFilesWritesTheMovieAndItsPageIntoTheFolderAndViewsThePage) {
    const std::string out = folder.File("out");
    const std::string page = exports.ExportToFiles(Choice(out));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(page, out + "/Tour.htm");
    EXPECT_TRUE(std::filesystem::is_regular_file(out + "/Tour.swf"));
    EXPECT_TRUE(std::filesystem::is_regular_file(page));
    // Browsers no longer play Flash themselves, so the Ruffle player has to travel with the page.
    EXPECT_TRUE(std::filesystem::is_regular_file(out + "/ruffle/ruffle.js"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString(page)));
    // The project remembers the movie, not the page that was returned.
    EXPECT_EQ(engine.Settings().Project().LastExport, out + "/Tour.swf");
    EXPECT_EQ(engine.Settings().Project().ExportFileName, "Tour");
    // The folder is stored with a closing slash although Choice passed it without one.
    EXPECT_EQ(options.ExportDirectory, out + "/");
}

TEST_F(ExportControllerTest, TheScormKindWritesOnePackageWithTheProjectsOptions) {
    // SetUp does not copy this script. It is put into home here so that the last part of the test
    // can take it away again.
    std::filesystem::copy_file(ShippedFolder() + "vidlomar_scorm.js",
                               folder.File("home/vidlomar_scorm.js"));
    TProjectSettings& project = engine.Settings().Project();
    // The options callback changes nothing, so these values go straight into the package: "Course"
    // names the zip, 65 becomes data-pass-mark="65" and false becomes data-completed-at-end="0".
    project.ExportFileName = "Course";
    project.ScormPassMark = 65;
    project.ScormCompletedAtEnd = false;
    options.ExportDirectory = folder.File("out");

    // Cancel on the export page does nothing.
    scormOptionsAnswer = false;
    EXPECT_EQ(exports.ExportMovie(TExportKind::Scorm), "");
    EXPECT_FALSE(std::filesystem::exists(folder.File("out/Course.zip")));

    scormOptionsAnswer = true;
    const std::string package = folder.File("out/") + "Course.zip";
    // A package has no page of its own to hand back.
    EXPECT_EQ(exports.ExportMovie(TExportKind::Scorm), "");
    EXPECT_TRUE(std::filesystem::is_regular_file(package));
    // One cancelled and one accepted export make two. The file options page belongs to other kinds
    // and must not appear.
    EXPECT_EQ(scormOptionsAsked, 2);
    EXPECT_EQ(fileOptionsAsked, 0);
    // The streamed messages[0] is evaluated only when the check fails, so an empty list is never
    // indexed.
    EXPECT_TRUE(messages.empty()) << messages[0].toStdString();
    EXPECT_TRUE(opened.empty());
    int error = 0;
    zip_t* archive = zip_open(package.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    // zip_name_locate returns -1 for a name that is not in the archive, so the signed result is
    // checked before it is cast to an unsigned index.
    const zip_int64_t page = zip_name_locate(archive, "index.htm", 0);
    ASSERT_GE(page, 0);
    zip_stat_t stat;
    // The size in the entry's stat is the unpacked one, so a single read into a buffer of that
    // size takes in the whole page.
    zip_stat_index(archive, static_cast<zip_uint64_t>(page), 0, &stat);
    std::string text(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(page), 0);
    zip_fread(file, text.data(), text.size());
    zip_fclose(file);
    zip_close(archive);
    EXPECT_NE(text.find("data-pass-mark=\"65\" data-completed-at-end=\"0\""), std::string::npos);
    // Inside the package the movie has a fixed name, although the project exports as "Course".
    EXPECT_NE(text.find("data-movie=\"movie.swf\""), std::string::npos);
    // Nothing but the package lands in the folder.
    EXPECT_FALSE(std::filesystem::exists(folder.File("out/ruffle")));
    EXPECT_EQ(project.LastExport, package);
    EXPECT_EQ(options.ExportDirectory, folder.File("out/"));

    // Without its script the package is not made, the old one stays, and
    // the message names the missing file.
    const std::string before = ReadFileBytes(package);
    std::filesystem::remove(folder.File("home/vidlomar_scorm.js"));
    EXPECT_EQ(exports.ExportMovie(TExportKind::Scorm), "");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].toStdString(),
              BuildText("BuildFileNotFound", folder.File("home/vidlomar_scorm.js")));
    EXPECT_EQ(ReadFileBytes(package), before);
}

TEST_F(ExportControllerTest, AMovieWithoutPageIsNotViewed) {
    // AndView stays true: viewing depends on a page having been written, and without one the
    // returned path is empty as well.
    TExportFileOptions choice = Choice(folder.File("out"));
    choice.HTML = false;
    EXPECT_EQ(exports.ExportToFiles(choice), "");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.File("out/Tour.swf")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("out/Tour.htm")));
    EXPECT_TRUE(opened.empty());
}

TEST_F(ExportControllerTest, AFolderThatIsAFileIsToldAndNothingIsWritten) {
    // A plain file sits where the export folder should be, so the folder cannot be made. The
    // message names the path with its closing slash, and the file must keep its single byte.
    const std::string blocker = folder.File("taken");
    WriteFileAtomically(blocker, "x");
    EXPECT_EQ(exports.ExportToFiles(Choice(blocker)), "");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].toStdString(), BuildText("BuildCannotSave", blocker + "/"));
    EXPECT_EQ(ReadFileBytes(blocker), "x");
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(engine.Settings().Project().LastExport, "");
}

TEST_F(ExportControllerTest, TheProjectorWithoutItsStubSaysWhichFileIsMissing) {
    // SetUp puts no flashPlayer.exe into home, so the export fails after the options page was
    // asked once, with the projector flag set.
    options.ExportDirectory = folder.File("out");
    EXPECT_EQ(exports.ExportMovie(TExportKind::Exe), "");
    EXPECT_EQ(fileOptionsAsked, 1);
    EXPECT_EQ(projectorOptionsAsked, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].toStdString(),
              BuildText("ProjectorStubMissing", folder.File("home/flashPlayer.exe")));
    EXPECT_FALSE(
        std::filesystem::exists(folder.File("out/") + engine.Settings().Project().Name + ".exe"));
    EXPECT_TRUE(opened.empty());
}

TEST_F(ExportControllerTest, AKindWithoutAnExporterSaysItComesLaterAndDoesNothing) {
    // Every kind has its exporter now: one taken away stands for a kind to come.
    exports.Exporters().Register(TExportKind::FtpUpload, nullptr);
    for (TExportKind kind : {TExportKind::FtpUpload}) {
        SCOPED_TRACE(TExportChoicePage::EntryName(kind).toStdString());
        messages.clear();
        EXPECT_EQ(exports.ExportMovie(kind), "");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].toStdString(),
                  BuildText("ExportComesLater", TExportChoicePage::EntryName(kind).toStdString()));
    }
    // A kind without an exporter is turned down before its options page is shown.
    EXPECT_EQ(fileOptionsAsked, 0);
    EXPECT_TRUE(opened.empty());
}

TEST_F(ExportControllerTest, PreviewBuildsTheWorkingMovieAndPageAndOpensThePage) {
    exports.PreviewinBrowser1Click();
    EXPECT_TRUE(messages.empty());
    // A preview works in the home folder under the fixed name "vidlomar", not in the export folder
    // or under the project's name.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.File("home/vidlomar.swf")));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0],
              QUrl::fromLocalFile(QString::fromStdString(folder.File("home/vidlomar.htm"))));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.File("home/vidlomar.htm")));
}

TEST_F(ExportControllerTest, APocketPcPageOfAMovieLargerThanItsScreenWarnsAndIsStillWritten) {
    struct Case {
        int widthPx;
        int heightPx;
        bool pocketPC;
        bool warned;
    };
    // The limits are 230 by 250 pixels and still allowed. 231 is one pixel too wide though only 48
    // high, 251 is one too high though only 64 wide, and 320 by 320 breaks both limits but has no
    // Pocket PC page.
    const Case cases[] = {
        {230, 250, true, false},
        {231, 48, true, true},
        {64, 251, true, true},
        {320, 320, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.widthPx) + " x " + std::to_string(c.heightPx));
        Load("Pocket", c.widthPx, c.heightPx);
        messages.clear();
        TExportFileOptions choice = Choice(folder.File("out"));
        choice.PocketPC = c.pocketPC;
        // The warning does not stop the export: the page's path comes back in each case.
        EXPECT_EQ(exports.ExportToFiles(choice), folder.File("out/Tour.htm"));
        EXPECT_EQ(messages, c.warned ? std::vector<QString>{Text("PocketPcTooLarge")}
                                     : std::vector<QString>{});
    }
}

TEST_F(ExportControllerTest, AFullScreenPagesMovieClosesTheWindowThatOpenedItToo) {
    // On for both rounds, so the full screen choice is the only difference between the two movies.
    engine.Settings().Project().CloseBrowser = true;
    const std::string closeOpener = "window.opener.close();";
    for (const bool fullScreen : {true, false}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "standard");
        TExportFileOptions choice = Choice(folder.File("out"));
        choice.FullScreen = fullScreen;
        const std::string page = ReadFileBytes(exports.ExportToFiles(choice));
        const std::string movie = ReadFileBytes(folder.File("out/Tour.swf"));
        // The script is looked for in the raw bytes of the movie, which works only while the movie
        // is stored uncompressed.
        EXPECT_EQ(movie.find(closeOpener) != std::string::npos, fullScreen);
        EXPECT_EQ(page == ReadFileBytes(folder.File("out/Tour.htm")), true);
        // The build state is shared by later builds. If the flag stayed set, the standard export
        // in the second round would be built as a full screen one.
        EXPECT_FALSE(builds.State().fullScreenExport);
    }
}

TEST_F(ExportControllerTest, AnExportSaysWhichLinkedMoviesMayNeedExportingToo) {
    // One object on the first frame whose transition names another movie, next.swf. That name is
    // what the export has to find and report.
    Load("Linking", 64, 48,
         {{.type = 3, .width = 20, .height = 20, .transition = "next.swf", .action = 2}});
    options.ExportDirectory = folder.File("out");
    exports.ExportMovie(TExportKind::FlashMovie);
    ASSERT_EQ(messages.size(), 1u);
    // The link is listed as page and movie, next.htm and next.swf, with the number of the frame
    // that holds it, because either file may be the one to export again.
    EXPECT_EQ(messages[0], QString::fromStdString(BuildText("ExportLinkedMovies", ""))
                               .append("\n   next.htm, next.swf  (Frame 1)"));
}

TEST_F(ExportControllerTest, HtmlCodeIsTheWorkingPageShownOrCopied) {
    // Nothing was built yet: the working movie is built first.
    exports.HTMLCode1Click();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.File("home/vidlomar.swf")));
    ASSERT_EQ(htmlCodes.size(), 1u);
    EXPECT_EQ(htmlCodes[0].first, Text("HtmlCodeHeading"));
    // The dialog must show the text of the working page on disk unchanged, and that page must
    // point to the working movie.
    const std::string page = ReadFileBytes(folder.File("home/vidlomar.htm"));
    EXPECT_EQ(htmlCodes[0].second.toStdString(), page);
    EXPECT_NE(page.find("vidlomar.swf"), std::string::npos);

    // The same page goes to the clipboard, announced by a panel instead of the code dialog.
    exports.CopyHTMLtoClipboard1Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), page);
    EXPECT_EQ(panels, std::vector<QString>{Text("HtmlCopiedHeading")});
}

TEST_F(ExportControllerTest, AMissingOrDamagedTemplateIsToldByNameAndTheOldPageStays) {
    const std::string out = folder.File("out");
    const std::string templatePath = folder.File("home/standard.htm");
    struct Case {
        const char* label;
        const char* templateText;  // null: no template
        const char* key;
    };
    // The second row is readable text without the movie mark. The third has the @MOVIENAME mark
    // but also the byte 0xff, which cannot occur in UTF-8, so only its encoding is wrong.
    const Case cases[] = {
        {"missing", nullptr, "PageTemplateMissing"},
        {"not a template", "<html><body>no movie</body></html>", "PageTemplateDamaged"},
        {"not text", "\xff\xfe@MOVIENAME vidlomar\x80", "PageTemplateDamaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::create_directories(out);
        // Written anew in each round, so the check below proves that this round left the old page
        // alone.
        WriteFileAtomically(out + "/Tour.htm", "the old page");
        // remove returns false for a file that is not there and does not throw, so the round after
        // "missing" can start the same way.
        std::filesystem::remove(templatePath);
        if (c.templateText)
            WriteFileAtomically(templatePath, c.templateText);
        messages.clear();
        EXPECT_EQ(exports.ExportToFiles(Choice(out)), "");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].toStdString(), BuildText(c.key, templatePath));
        EXPECT_EQ(ReadFileBytes(out + "/Tour.htm"), "the old page");
        // Without its page the export counts as not made: no last export is stored and nothing is
        // opened.
        EXPECT_EQ(engine.Settings().Project().LastExport, "");
        EXPECT_TRUE(opened.empty());
    }
    EXPECT_TRUE(htmlCodes.empty());
    // The damaged template of the last round is still in home, so the HTML code command fails on
    // it too and shows no dialog.
    exports.HTMLCode1Click();
    EXPECT_TRUE(htmlCodes.empty());
    EXPECT_EQ(messages.back().toStdString(), BuildText("PageTemplateDamaged", templatePath));
}

TEST_F(ExportControllerTest, HostileNamesAndFoldersExportOrAreToldWithNothingHalfWritten) {
    const std::string arabic200 = [] {
        std::string name;
        for (int i = 0; i < 200; ++i)
            name += "\xd9\x81";  // "ف", two bytes: 400 in all, too long for a file name
        return name;
    }();
    const std::string taken = folder.File("taken");
    WriteFileAtomically(taken, "x");
    struct Case {
        const char* label;
        std::string directory;
        std::string fileName;
        bool exported;
    };
    // File names are usually limited to 255 bytes, not letters: 200 times "n" plus ".swf" is 204
    // bytes and fits, 200 Arabic letters plus ".swf" are 404 and do not. "taken/sub" would need a
    // folder below a plain file, and /proc accepts no new folders, not even from root.
    const Case cases[] = {
        {"marks", folder.File("Out \"q\" <a> & b"), "Tour \"q\" <b> & c", true},
        {"arabic", folder.File("أفلام جديدة"), "فيلم الترحيب", true},
        {"200 characters", folder.File("long"), std::string(200, 'n'), true},
        {"200 arabic letters", folder.File("long"), arabic200, false},
        {"below a file", taken + "/sub", "Tour", false},
        {"not writable", "/proc/vidlomar-export", "Tour", false},
    };
    // The build tells what it cannot write in a box of its own.
    TstdMessage::SetUnattended(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        messages.clear();
        // `opened` and LastExport are emptied as well, or the traces of an exported row would
        // spoil the checks of the failing rows after it.
        opened.clear();
        engine.Settings().Project().LastExport.clear();
        TExportFileOptions choice = Choice(c.directory);
        choice.FileName = c.fileName;
        ::testing::internal::CaptureStderr();
        const std::string page = exports.ExportToFiles(choice);
        // A failure may be told by the build's box, which goes to stderr when unattended, or
        // through the controller's showMessage. Both are joined, so the checks accept either way.
        std::string told = ::testing::internal::GetCapturedStderr();
        for (const QString& message : messages)
            told += message.toStdString();
        const std::string moviePath = c.directory + "/" + c.fileName + ".swf";
        // The overload with an error code returns false for a name that is too long or a path
        // below a file, where the plain one would throw.
        std::error_code ignored;
        if (c.exported) {
            EXPECT_EQ(told, "");
            EXPECT_EQ(page, c.directory + "/" + c.fileName + ".htm");
            EXPECT_TRUE(std::filesystem::is_regular_file(moviePath));
            const std::string text = ReadFileBytes(page);
            // The page refers to its movie in escaped form, so that is the form to search for:
            // quotes, angle brackets and Arabic letters do not appear there as typed.
            EXPECT_NE(text.find(UrlSegmentEscape(c.fileName + ".swf")), std::string::npos);
            EXPECT_EQ(engine.Settings().Project().LastExport, moviePath);
        } else {
            EXPECT_EQ(page, "");
            // Filled with an empty path and trimmed, the text shrinks to its fixed wording, which
            // is found whichever path the message names.
            EXPECT_NE(told.find(std::string(Trim(BuildText("BuildCannotSave", "")))),
                      std::string::npos)
                << told;
            EXPECT_FALSE(std::filesystem::exists(moviePath, ignored));
            EXPECT_EQ(engine.Settings().Project().LastExport, "");
            EXPECT_TRUE(opened.empty());
        }
    }
    // The switch is shared by the whole process, so it is turned off again for the tests that
    // follow.
    TstdMessage::SetUnattended(false);
    EXPECT_EQ(ReadFileBytes(taken), "x");
}

// An exporter registered for a kind is run with the controller as its
// context: it reaches the project, builds the movie and writes its page.
TEST_F(ExportControllerTest, ARegisteredExporterRunsWithTheProjectTheMovieAndItsPage) {
    class PageOfItsOwn final : public TExporter {
      public:
        // `folder` must end with a slash, because the file names are appended to it directly.
        explicit PageOfItsOwn(std::string folder) : folder_(std::move(folder)) {}
        TExportResult Run(TExportContext& context) override {
            title = context.Engine().Settings().Project().Name;
            baseName = context.ProjectBaseName();
            frameCount = context.Frames().RecordCount();
            // The || stops at the first failure, so the page is written only once the movie
            // exists, and the empty result is returned when either step fails.
            if (!context.BuildMovie(folder_ + "Own.swf", BuildTarget::WebExport) ||
                !context.WritePage(PageTemplate::Standard, "Own.swf", folder_ + "Own.htm"))
                return {};
            context.ShowMessage("done");
            return {.made = true, .pagePath = folder_ + "Own.htm"};
        }
        // Filled in by Run and read by the test afterwards, to show what the context handed over.
        std::string title;
        std::string baseName;
        int frameCount = 0;

      private:
        std::string folder_;
    };
    ASSERT_TRUE(EnsureFolder(folder.File("own/")));
    auto own = std::make_unique<PageOfItsOwn>(folder.File("own/"));
    // Taken before the pointer is moved away. The registry owns the exporter from then on, and the
    // reference stays good as long as it is registered.
    PageOfItsOwn& exporter = *own;
    exports.Exporters().Register(TExportKind::Word, std::move(own));
    EXPECT_EQ(exports.ExportMovie(TExportKind::Word), folder.File("own/Own.htm"));
    EXPECT_EQ(exporter.title, engine.Settings().Project().Name);
    EXPECT_EQ(exporter.baseName, std::filesystem::path(projectFile).stem().string());
    EXPECT_GT(exporter.frameCount, 0);
    EXPECT_EQ(messages, std::vector<QString>{"done"});
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.File("own/Own.swf")));
    // The exporter asked only for a movie and a page; the player came along with them.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.File("own/ruffle/ruffle.js")));
}

}  // namespace
}  // namespace vidlomar
