// The FTP upload from the export command: the working movie, its page and
// the player's files sent to a real server on 127.0.0.1, the progress
// window's Cancel, and what is kept and told when it fails.
#include "ftp/ftp_export.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include "app/demo_project.h"
#include "dialogs/std_message.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_files.h"
#include "frames/frames.h"
#include "fs/file_bytes.h"
#include "ftp/ftp_progress_window.h"
#include "main_window/export_controller.h"
#include "main_window/movie_build_controller.h"
#include "paths/home_folder.h"
#include "paths/shipped_resources.h"
#include "preferences/options.h"
#include "preferences/preferences_file.h"
#include "preferences/sodium_secret_protector.h"
#include "strings/ui_text.h"
#include "support/ftp_test_server.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;

// Stands in for the main window that the build controller needs. ShowPanel and HandleException
// drop what they are given, so the tests judge an export only by the callbacks recorded in the
// fixture, the files and the server log.
class QuietWindow final : public TBuildWindow {
  public:
    QWidget* Widget() override { return &widget; }
    QString ProductName() const override { return "Vidlomar"; }
    void ShowPanel(const QString&, const QString&) override {}
    void HandleException(const std::string&) override {}
    bool CommandLineRun() const override { return true; }
    QWidget widget;
};

// Builds the expected message from the same text table the program uses, so a reworded text does
// not break a test. QString::replace fills every "%s" in the text with the one value.
QString Filled(const char* key, const std::string& value) {
    return Text(key).replace("%s", QString::fromStdString(value));
}

// Everything the process writes on its standard error meanwhile.
class StderrCapture {
  public:
    // Redirects descriptor 2 itself, not a C++ stream, so output written straight to the
    // descriptor is caught too. The flush first sends text buffered earlier to the old target.
    // O_TRUNC starts each capture empty, which lets the failure rows reuse one file name.
    explicit StderrCapture(std::string path) : path_(std::move(path)) {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int file = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, 2);
        ::close(file);
    }
    // Call it exactly once: it closes the saved descriptor, and only here is the real standard
    // error put back. Both users call it before their first ASSERT, which would leave the test
    // with the redirection still on.
    std::string Stop() {
        // Flush while descriptor 2 still points at the file; otherwise buffered text would go to
        // the restored stream and be missing from the result.
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        return ReadFileBytes(path_);
    }

  private:
    std::string path_;
    int saved_ = -1;
};

// Runs the real engine, build controller and export controller against a temporary folder, with
// callbacks in place of dialogs. The declaration order matters: members are built from top to
// bottom and `exports` takes references to those above it, so it comes last and is destroyed
// first.
class FtpExportTest : public ::testing::Test {
  protected:
    // The members are already constructed when this runs, so whatever a constructor reads from the
    // environment predates these two variables.
    void SetUp() override {
        ::setenv("VIDLOMAR_HOME", folder.File("home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
        const std::string project = testing::WriteDemoProject(folder.File("home"));
        // The page template goes beside the demo project. copy_file throws if the target is
        // already there.
        fs::copy_file(ShippedFolder() + "standard.htm", folder.File("home/standard.htm"));
        frames.Open();
        engine.Operations().SetFramesTable(&frames);
        // The frames table is opened and handed to the engine before the project is loaded into
        // it. A fatal failure here makes GoogleTest skip the test body.
        ASSERT_TRUE(engine.ProjectFile().LoadProject(project, frames));
        // The registered upload, with the progress windows shown to the test.
        exports.Exporters().Register(TExportKind::FtpUpload,
                                     std::make_unique<TFtpExporter>([this](TFtpProgressWindow* w) {
                                         // Looked up when a progress window appears, so a test can
                                         // set it after SetUp. The check is needed because calling
                                         // an empty std::function throws.
                                         if (onProgress)
                                             onProgress(w);
                                     }));
    }
    void TearDown() override {
        ::unsetenv("VIDLOMAR_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
    }

    std::unique_ptr<testing::FtpTestServer> Server(testing::FtpServerOptions options = {}) {
        auto server = std::make_unique<testing::FtpTestServer>(folder.File("server"), options);
        // EXPECT and not ASSERT, since ASSERT expands to a plain return and this function returns
        // a value.
        EXPECT_TRUE(server->Running());
        return server;
    }
    // What the settings page stores on OK for `server`.
    void Enter(const testing::FtpTestServer& server, const std::string& directory = "") {
        // Replaces the whole struct, so RequireTls falls back to its default and changes from an
        // earlier row vanish. Tests alter single fields only after this call.
        entered = {.Server = "127.0.0.1",
                   .Port = std::to_string(server.Port()),
                   .Username = server.Options().user,
                   .Password = server.Options().password,
                   .Directory = directory};
    }

    testing::TempFolder folder;
    TFrames frames;
    TCaptureEngine engine;
    TFrameFiles files{engine};
    TOptions options;
    QuietWindow window;
    TMovieBuildController builds{window, engine, frames, options, files};
    // Reaches options.FTP only when askFtpSettings runs, so it can be changed up to the moment of
    // the export.
    TFTPSettings entered;
    std::vector<QString> errors;
    std::vector<QString> informations;
    std::vector<QString> questions;
    std::vector<QString> panels;
    // The answer given to every question put through `confirm`.
    bool sendPlain = true;
    std::function<void(TFtpProgressWindow*)> onProgress;
    TExportController exports{
        &window.widget,
        builds,
        engine,
        options,
        {.showMessage = [this](const QString& text) { errors.push_back(text); },
         .showPanel = [this](const QString& heading) { panels.push_back(heading); },
         .askFtpSettings =
             [this] {
                 options.FTP = entered;
                 // Names the files on the server: "Tour" gives Tour.swf and Tour.htm there, while
                 // the local build stays vidlomar.swf and vidlomar.htm.
                 engine.Settings().Project().ExportFileName = "Tour";
                 return true;
             },
         .confirm =
             [this](const QString&, const QString& question, const QString&) {
                 questions.push_back(question);
                 return sendPlain;
             },
         .showInformation = [this](const QString& text) { informations.push_back(text); },
         .panelHeading = [] { return QStringLiteral("before"); }}};
};

TEST_F(FtpExportTest, TheMovieItsPageAndThePlayerArriveAndThePagePlaysTheUploadedName) {
    const auto server = Server();
    Enter(*server, "www");
    // The target folder has to exist beforehand; the "missing folder" row below shows that the
    // upload reports an absent one as an error.
    fs::create_directories(server->Root() + "/www");
    StderrCapture stderrText(folder.File("stderr.txt"));
    exports.ExportMovie(TExportKind::FtpUpload);
    const std::string logged = stderrText.Stop();

    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].toStdString());
    ASSERT_EQ(informations.size(), 1u);
    EXPECT_EQ(informations[0], Text("FtpDone"));
    // The server offered no TLS: asked once, before anything was sent.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], Filled("FtpAskPlain", "127.0.0.1"));
    // "before" is what panelHeading returns, so the second entry proves that the earlier heading
    // is put back after the upload.
    EXPECT_EQ(panels, (std::vector<QString>{Text("FtpUploadHeading"), "before"}));

    const std::string remote = server->Root() + "/www/";
    EXPECT_EQ(ReadFileBytes(remote + "Tour.swf"), ReadFileBytes(HomeFolder() + "vidlomar.swf"));
    const std::string page = ReadFileBytes(remote + "Tour.htm");
    EXPECT_EQ(page, ReadFileBytes(HomeFolder() + "vidlomar.htm"));
    // The page equals the local one byte for byte, so the uploaded movie's name is already in the
    // local page and is not patched in on the way.
    EXPECT_NE(page.find("data-movie=\"Tour.swf\""), std::string::npos);
    int playerFiles = 0;
    // Walks the shipped player folder, so a newly added player file is checked without touching
    // the test. Source maps are passed over: their presence on the server is neither required nor
    // refused.
    for (const auto& entry : fs::directory_iterator(ShippedFolder() + "ruffle")) {
        if (entry.path().extension() == ".map")
            continue;
        ++playerFiles;
        EXPECT_EQ(ReadFileBytes(remote + "ruffle/" + entry.path().filename().string()),
                  ReadFileBytes(entry.path().string()))
            << entry.path();
    }
    // Without this, an empty shipped folder would let the loop pass having compared nothing.
    EXPECT_GT(playerFiles, 1);
    EXPECT_EQ(logged.find(entered.Password), std::string::npos) << logged;
}

TEST_F(FtpExportTest, OverTlsWithTheUsersCertificateNothingIsAsked) {
    const auto server = Server({.tls = true});
    Enter(*server);
    entered.RequireTls = true;
    // The certificate must be in the configuration folder before the export starts;
    // XDG_CONFIG_HOME points to "config" in the temporary folder.
    fs::create_directories(folder.File("config/Qomva"));
    fs::copy_file(server->Certificate(), folder.File("config/Qomva/ftp-certificates.pem"));
    exports.ExportMovie(TExportKind::FtpUpload);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].toStdString());
    EXPECT_TRUE(questions.empty());
    ASSERT_EQ(informations.size(), 1u);
    EXPECT_EQ(ReadFileBytes(server->Root() + "/Tour.swf"),
              ReadFileBytes(HomeFolder() + "vidlomar.swf"));
    // Compares positions in the log, so the TLS request must precede the user name. A missing
    // "AUTH TLS" yields npos, the largest value, and fails the check.
    EXPECT_LT(server->Log().find("<- AUTH TLS"), server->Log().find("<- USER"));
}

TEST_F(FtpExportTest, AFailedUploadSaysWhyKeepsTheSettingsAndNeverStoresThePasswordInClear) {
    const auto server = Server();
    const struct {
        const char* name;
        // Runs inside the loop, not when the table is built, because all rows write to the same
        // `entered`.
        std::function<void()> enter;
        QString message;
    } rows[] = {
        {"wrong password",
         [&] {
             Enter(*server);
             entered.Password = "not-the-Pa55word";
         },
         Filled("FtpCannotConnect", "127.0.0.1") + "\n" + Text("FtpReasonLogin")},
        {"missing folder", [&] { Enter(*server, "/missing/dir"); },
         Filled("FtpCannotOpenDirectory", "/missing/dir")},
        {"port out of range",
         [&] {
             Enter(*server);
             // One past the range is enough to be refused: ports are 16-bit numbers ending at
             // 65535.
             entered.Port = "70000";
         },
         Filled("FtpPortInvalid", "70000")},
        {"host with a scheme",
         [&] {
             Enter(*server);
             entered.Server = "ftp://127.0.0.1";
         },
         Filled("FtpHostInvalid", "ftp://127.0.0.1")},
    };
    // One protector serves both saving and loading, so the password written by the one can be read
    // back by the other.
    TSodiumSecretProtector secrets(TSodiumSecretProtector::DefaultKeyPath());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The vectors only grow, so they are emptied for each row to make the count of one error
        // below mean this row's error.
        errors.clear();
        informations.clear();
        row.enter();
        StderrCapture stderrText(folder.File("stderr.txt"));
        exports.ExportMovie(TExportKind::FtpUpload);
        const std::string logged = stderrText.Stop();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], row.message);
        EXPECT_TRUE(informations.empty());
        EXPECT_FALSE(fs::exists(server->Root() + "/Tour.swf"));
        // The settings as entered stay, and are saved without the password in clear.
        EXPECT_EQ(options.FTP.Password, entered.Password);
        EXPECT_EQ(options.FTP.Server, entered.Server);
        const std::string prefs = folder.File("home/reelPrefs.ini");
        SavePreferences(prefs, options, secrets, IsoDateCodec());
        // Searches the raw bytes of the file, whatever key the password is stored under. The
        // reload on the next line shows that it was really kept and not just left out.
        EXPECT_EQ(ReadFileBytes(prefs).find(entered.Password), std::string::npos);
        EXPECT_EQ(LoadPreferences(prefs, secrets, IsoDateCodec()).FTP.Password, entered.Password);
        EXPECT_EQ(logged.find(entered.Password), std::string::npos) << logged;
        EXPECT_EQ(errors[0].toStdString().find(entered.Password), std::string::npos);
    }
}

TEST_F(FtpExportTest, CancelInTheProgressWindowStopsTheUploadWhileTheWindowAnswers) {
    // Slowed to 100,000 bytes per second so that the movie is still on its way when the click
    // comes.
    const auto server = Server({.bytesPerSecond = 100'000});
    Enter(*server);
    sendPlain = true;
    bool clicked = false;
    onProgress = [&](TFtpProgressWindow* progress) {
        // The window is also the context object, so the connection ends with it.
        QObject::connect(progress, &TFtpProgressWindow::Changed, progress, [&clicked, progress] {
            // Cancel once part of the movie went, from the window's own event loop.
            if (!clicked && progress->Bar()->maximum() > 0 && progress->Bar()->value() > 0) {
                // Set before the click, since the click may itself lead to another Changed signal
                // and must not be repeated.
                clicked = true;
                progress->CancelButton()->click();
            }
        });
    };
    exports.ExportMovie(TExportKind::FtpUpload);
    EXPECT_TRUE(clicked);
    // Here `errors` can well be empty when the check fails, so the message must not index it
    // blindly.
    ASSERT_EQ(informations.size(), 1u) << (errors.empty() ? "" : errors[0].toStdString());
    EXPECT_EQ(informations[0], Text("FtpCancelled"));
    EXPECT_TRUE(errors.empty());
    // What is on the server arrived whole; the file broken off is gone, the page never went.
    EXPECT_FALSE(fs::exists(server->Root() + "/Tour.htm"));
    // Does not demand a certain number of files, as the moment of the cancel varies; it only
    // demands that whatever is there is complete.
    for (const auto& entry : fs::recursive_directory_iterator(server->Root())) {
        if (!entry.is_regular_file())
            continue;
        const std::string name = entry.path().filename().string();
        // Anything but the movie is looked up among the player's files. The page needs no case of
        // its own because its absence was checked above.
        const std::string local =
            name == "Tour.swf" ? HomeFolder() + "vidlomar.swf" : ShippedFolder() + "ruffle/" + name;
        EXPECT_EQ(ReadFileBytes(entry.path().string()), ReadFileBytes(local)) << name;
    }
    EXPECT_EQ(options.FTP.Port, entered.Port);
}

TEST_F(FtpExportTest, DecliningToSendInClearSendsNothing) {
    const auto server = Server();
    Enter(*server);
    sendPlain = false;
    exports.ExportMovie(TExportKind::FtpUpload);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(informations.empty());
    EXPECT_TRUE(fs::is_empty(server->Root()));
    // Not even the login was begun: the question comes before the user name is sent, as that and
    // the password would travel in clear.
    EXPECT_EQ(server->Log().find("<- USER"), std::string::npos);
}

}  // namespace
}  // namespace vidlomar
