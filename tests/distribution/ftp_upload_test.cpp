// The upload against a real FTP server on 127.0.0.1 (pyftpdlib), plain and
// with TLS, and the checks of the settings before anything is sent.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>

#include "fs/file_bytes.h"
#include "ftp/ftp_target.h"
#include "ftp/ftp_upload_job.h"
#include "strings/string_table.h"
#include "support/ftp_test_server.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;
using TKind = TFtpUploadOutcome::TKind;

// Gives the expected message by putting the value in place of the first "%s" of the text. A text
// without that mark makes replace throw std::out_of_range, which fails the test.
std::string Filled(const char* key, const std::string& value) {
    std::string text = Str(key);
    text.replace(text.find("%s"), 2, value);
    return text;
}

// The generator's sequence is fixed by the C++ standard, so the same size and seed give the same
// bytes in each run, and another seed gives other content.
std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// Keeps the names and sizes as two lists in step, one entry per file begun, while the byte count
// holds only the latest report. The optional callback runs after the count is stored, which lets a
// test act in the middle of a transfer.
class RecordedEvents final : public TFtpUploadEvents {
  public:
    void Sending(const std::string& remoteName, std::int64_t sizeBytes) override {
        sending.push_back(remoteName);
        sizes.push_back(sizeBytes);
    }
    void Sent(std::int64_t bytes) override {
        sent = bytes;
        if (onSent)
            onSent(bytes);
    }
    std::vector<std::string> sending;
    std::vector<std::int64_t> sizes;
    std::int64_t sent = 0;
    std::function<void(std::int64_t)> onSent;
};

// Lays out a movie, its page and three player files locally, then offers the steps the tests
// chain: start a server, make a plan for it, run the upload and compare the folders. GoogleTest
// builds a new fixture for each test, so files and flags don't carry over.
class FtpUploadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(folder.File("local/ruffle"));
        WriteFileAtomically(folder.File("local/vidlomar.swf"), RandomBytes(300'000, 1));
        // The page holds bytes above 0x7f, so a transfer that recoded the text would show up in
        // the byte comparison.
        WriteFileAtomically(folder.File("local/vidlomar.htm"),
                            "<html><body>Tour.swf \xd8\xac\xd9\x88\xd9\x84\xd8\xa9</body></html>");
        WriteFileAtomically(folder.File("local/ruffle/ruffle.js"), RandomBytes(40'000, 2));
        WriteFileAtomically(folder.File("local/ruffle/core.ruffle.wasm"), RandomBytes(500'000, 3));
        WriteFileAtomically(folder.File("local/ruffle/LICENSE_MIT"), "MIT\n");
    }

    // Starts a server in a folder of its own.
    std::unique_ptr<testing::FtpTestServer> Server(testing::FtpServerOptions options = {}) {
        // The counter gives server1, server2 and so on, so that several servers can run in one
        // test without sharing a root folder.
        auto server = std::make_unique<testing::FtpTestServer>(
            folder.File("server" + std::to_string(++servers)), std::move(options));
        // EXPECT is used because ASSERT returns without a value and can't stand in a function that
        // returns one.
        EXPECT_TRUE(server->Running()) << "python3-pyftpdlib is installed by scripts/install-deps";
        return server;
    }

    // Leaves the directory, the TLS demand and the trusted certificates at their defaults; tests
    // change these on their own copy. The player files are listed in the order in which the tests
    // expect them to be stored.
    TFtpUploadPlan Plan(const testing::FtpTestServer& server) const {
        TFtpUploadPlan plan;
        plan.Target.Host = "127.0.0.1";
        plan.Target.Port = server.Port();
        plan.Target.Username = server.Options().user;
        plan.Target.Password = server.Options().password;
        plan.FileName = "Tour";
        plan.MoviePath = folder.File("local/vidlomar.swf");
        plan.PagePath = folder.File("local/vidlomar.htm");
        for (const char* name : {"LICENSE_MIT", "core.ruffle.wasm", "ruffle.js"})
            plan.PlayerFiles.push_back(folder.File("local/ruffle/") + name);
        return plan;
    }

    // Starts from empty records, so the events describe the latest run only. This also drops a
    // callback set on them beforehand, so a test that needs one calls RunFtpUpload itself. The
    // cancel flag is not reset here.
    TFtpUploadOutcome Run(const TFtpUploadPlan& plan, bool allowPlain) {
        events = RecordedEvents();
        return RunFtpUpload(plan, allowPlain, cancel, events);
    }

    // The files the upload should have left in `folder` on the server.
    void ExpectUploaded(const std::string& remoteFolder) const {
        // The remote names come from the plan's file name, so the local vidlomar.swf is looked for
        // as Tour.swf. The folder given is a path on the local disk, below the server's root.
        EXPECT_EQ(ReadFileBytes(remoteFolder + "/Tour.swf"),
                  ReadFileBytes(folder.File("local/vidlomar.swf")));
        EXPECT_EQ(ReadFileBytes(remoteFolder + "/Tour.htm"),
                  ReadFileBytes(folder.File("local/vidlomar.htm")));
        for (const char* name : {"LICENSE_MIT", "core.ruffle.wasm", "ruffle.js"})
            EXPECT_EQ(ReadFileBytes(remoteFolder + "/ruffle/" + name),
                      ReadFileBytes(folder.File("local/ruffle/") + name))
                << name;
    }

    testing::TempFolder folder;
    int servers = 0;
    // Handed to the upload by reference, so that setting it from a callback reaches a transfer
    // already under way.
    std::atomic<bool> cancel{false};
    RecordedEvents events;
};

TEST_F(FtpUploadTest, TheMovieThePlayerAndThePageArriveByteForByteAndTheSamePlayerIsKept) {
    const auto server = Server();
    const TFtpUploadPlan plan = Plan(*server);
    const TFtpUploadOutcome first = Run(plan, true);
    ASSERT_EQ(first.Kind, TKind::Done) << first.Message;
    EXPECT_EQ(first.Message, Str("FtpDone"));
    // The movie first, the page last, once what it plays is there.
    EXPECT_EQ(first.Stored,
              (std::vector<std::string>{"Tour.swf", "ruffle/LICENSE_MIT", "ruffle/core.ruffle.wasm",
                                        "ruffle/ruffle.js", "Tour.htm"}));
    EXPECT_EQ(events.sending, first.Stored);
    EXPECT_EQ(events.sizes.front(), 300'000);
    ExpectUploaded(server->Root());
    // No folder set: no change of folder before the movie (only into "ruffle" after it).
    const std::string log = server->Log();
    // A missing STOR gives npos, the largest value, and fails the comparison; a log with no CWD at
    // all would pass.
    EXPECT_LT(log.find("<- STOR Tour.swf"), log.find("<- CWD"));

    // Sent again: the player's files of the same size stay as they are.
    const TFtpUploadOutcome again = Run(plan, true);
    ASSERT_EQ(again.Kind, TKind::Done) << again.Message;
    // The movie and the page also have the size of their stored copies, yet they are sent again:
    // only the player's files are skipped by size.
    EXPECT_EQ(again.Stored, (std::vector<std::string>{"Tour.swf", "Tour.htm"}));

    // A player file of another size is sent again.
    WriteFileAtomically(folder.File("local/ruffle/ruffle.js"), RandomBytes(41'000, 4));
    const TFtpUploadOutcome changed = Run(plan, true);
    ASSERT_EQ(changed.Kind, TKind::Done) << changed.Message;
    // The local script went from 40'000 to 41'000 bytes while the other two player files kept
    // their sizes, so it alone joins the movie and the page.
    EXPECT_EQ(changed.Stored,
              (std::vector<std::string>{"Tour.swf", "ruffle/ruffle.js", "Tour.htm"}));
    ExpectUploaded(server->Root());
}

TEST_F(FtpUploadTest, FoldersWithBlanksAndFromTheRootArriveWhereTyped) {
    const auto server = Server();
    // The target folders are made first, since an upload into a missing folder is expected to
    // fail, as a later test shows.
    fs::create_directories(server->Root() + "/my movies/2024");
    fs::create_directories(server->Root() + "/www/demo");
    // Pairs what is typed with where it lands below the server's root: a path with no leading
    // slash, one from the root with a closing slash, and the root alone, which adds nothing to the
    // local path. Each row has a folder of its own, so no player file is already there to be
    // skipped.
    for (const auto& [typed, local] : std::vector<std::pair<std::string, std::string>>{
             {"my movies/2024", "/my movies/2024"},
             {"/www/demo/", "/www/demo"},
             {"/", ""},
         }) {
        SCOPED_TRACE(typed);
        TFtpUploadPlan plan = Plan(*server);
        plan.Target.Directory = typed;
        const TFtpUploadOutcome outcome = Run(plan, true);
        ASSERT_EQ(outcome.Kind, TKind::Done) << outcome.Message;
        ExpectUploaded(server->Root() + local);
    }
}

TEST_F(FtpUploadTest, OverTlsThePasswordGoesOnlyAfterTheHandshakeWithTheTrustedCertificate) {
    const auto server = Server({.tls = true});
    TFtpUploadPlan plan = Plan(*server);
    plan.Target.RequireTls = true;
    // The test server's certificate has to be named as trusted here; the next test leaves this out
    // and expects a failure.
    plan.Target.TrustedCertificates = server->Certificate();
    const TFtpUploadOutcome outcome = Run(plan, false);
    ASSERT_EQ(outcome.Kind, TKind::Done) << outcome.Message;
    ExpectUploaded(server->Root());
    const std::string log = server->Log();
    ASSERT_NE(log.find("<- AUTH TLS"), std::string::npos) << log;
    EXPECT_LT(log.find("<- AUTH TLS"), log.find("<- USER"));
    // PROT P asks for protected data connections, so the files are encrypted as well as the
    // commands.
    EXPECT_NE(log.find("<- PROT P"), std::string::npos);
}

TEST_F(FtpUploadTest, AServerCertificateThatIsNotTrustedStopsBeforeTheLogin) {
    const auto server = Server({.tls = true});
    // TLS isn't demanded by this plan, yet the result must be a failure and not the question about
    // a plain connection: a bad certificate is not treated like a server without TLS.
    const TFtpUploadOutcome outcome = Run(Plan(*server), false);
    EXPECT_EQ(outcome.Kind, TKind::Failed);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the message and lets further detail follow.
    EXPECT_EQ(outcome.Message.rfind(Filled("FtpCertificateInvalid", "127.0.0.1"), 0), 0u)
        << outcome.Message;
    EXPECT_EQ(server->Log().find("<- USER"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(server->Root()));
}

TEST_F(FtpUploadTest, AServerWithoutTlsIsAskedAboutOrRefusedBeforeTheLogin) {
    const auto server = Server();
    TFtpUploadPlan plan = Plan(*server);
    // With plain transfer not allowed, a server lacking TLS leads to a question the caller can put
    // to the user; once the plan demands TLS, the same server is a plain failure.
    const TFtpUploadOutcome asked = Run(plan, false);
    EXPECT_EQ(asked.Kind, TKind::AskPlain);
    EXPECT_EQ(asked.Message, Filled("FtpAskPlain", "127.0.0.1"));

    plan.Target.RequireTls = true;
    const TFtpUploadOutcome refused = Run(plan, false);
    EXPECT_EQ(refused.Kind, TKind::Failed);
    EXPECT_EQ(refused.Message, Filled("FtpTlsRequired", "127.0.0.1"));

    // Neither the user name nor the password went out, nor any file.
    const std::string log = server->Log();
    // The log covers both runs, as they share the server. Finding AUTH TLS shows that the server
    // was really reached, so the missing login below means something.
    EXPECT_NE(log.find("<- AUTH TLS"), std::string::npos) << log;
    EXPECT_EQ(log.find("<- USER"), std::string::npos) << log;
    EXPECT_EQ(log.find("<- PASS"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(server->Root()));
    // Run clears the events, so this speaks for the second run only; the empty server folder
    // covers both.
    EXPECT_TRUE(events.sending.empty());
}

TEST_F(FtpUploadTest, EachFailedStepSaysWhatFailedAndStoresNothingAfterIt) {
    const auto server = Server();
    // The break falls inside the 300'000 bytes of the movie, which is the first file sent, so
    // nothing has been stored completely by then.
    const auto dropping = Server({.dropAfterBytes = 100'000});
    const auto garbage = Server({.garbage = true});
    const std::string connect = Filled("FtpCannotConnect", "127.0.0.1");
    const struct {
        const char* name;
        std::function<void(TFtpUploadPlan&)> change;
        std::string message;
        // Only borrowed: the servers are owned by the pointers above, which outlive the table.
        const testing::FtpTestServer* server;
    } rows[] = {
        {"wrong password", [](TFtpUploadPlan& p) { p.Target.Password = "wrong"; },
         connect + "\n" + Str("FtpReasonLogin"), server.get()},
        {"missing folder", [](TFtpUploadPlan& p) { p.Target.Directory = "no/such folder"; },
         Filled("FtpCannotOpenDirectory", "no/such folder"), server.get()},
        {"nobody listening",
         [](TFtpUploadPlan& p) {
             // A port just freed is not listened on.
             p.Target.Port = testing::FtpTestServer::FreePort();
         },
         connect + "\n" + Str("FtpReasonUnreachable"), server.get()},
        {"garbage", [](TFtpUploadPlan&) {}, connect + "\n" + Str("FtpReasonGarbage"),
         garbage.get()},
        {"dropped halfway", [](TFtpUploadPlan&) {},
         Filled("FtpCannotSend", "Tour") + "\n" + Str("FtpReasonDropped"), dropping.get()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new plan for each row keeps one row's change from reaching the next.
        TFtpUploadPlan plan = Plan(*row.server);
        row.change(plan);
        const TFtpUploadOutcome outcome = Run(plan, true);
        EXPECT_EQ(outcome.Kind, TKind::Failed);
        EXPECT_EQ(outcome.Message, row.message);
        EXPECT_TRUE(outcome.Stored.empty());
        // What broke off is not left behind as if it were the movie.
        EXPECT_FALSE(fs::exists(row.server->Root() + "/Tour.swf"));
        EXPECT_FALSE(fs::exists(row.server->Root() + "/Tour.htm"));
        // Looks for the password the row really used, so the first row checks for its wrong one.
        EXPECT_EQ(outcome.Message.find(plan.Target.Password), std::string::npos);
    }
}

TEST_F(FtpUploadTest, CancelStopsTheStoreHalfwayAndRemovesWhatArrived) {
    const auto server = Server({.bytesPerSecond = 200'000});
    // Replaces the movie from SetUp with one large enough to be interrupted: 3'000'000 bytes at
    // 200'000 a second take 15 seconds, and the cancel past 150'000 bytes is due after roughly
    // one.
    WriteFileAtomically(folder.File("local/vidlomar.swf"), RandomBytes(3'000'000, 5));
    events.onSent = nullptr;
    const TFtpUploadPlan plan = Plan(*server);
    std::atomic<std::int64_t> seen{0};
    RecordedEvents recorded;
    recorded.onSent = [&](std::int64_t bytes) {
        seen = bytes;
        if (bytes > 150'000)
            cancel = true;
    };
    const auto start = std::chrono::steady_clock::now();
    // Called directly, because Run would pass the fixture's own events and not the ones with the
    // cancelling callback.
    const TFtpUploadOutcome outcome = RunFtpUpload(plan, true, cancel, recorded);
    EXPECT_EQ(outcome.Kind, TKind::Cancelled);
    EXPECT_EQ(outcome.Message, Str("FtpCancelled"));
    EXPECT_TRUE(outcome.Stored.empty());
    EXPECT_GT(seen.load(), 150'000);
    // Well before the 15 seconds the whole movie takes at that speed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(fs::exists(server->Root() + "/Tour.swf"));
    EXPECT_FALSE(fs::exists(server->Root() + "/Tour.htm"));
}

// Needs no server: the check returns either a finished target or the message to show, and the test
// looks at which of the two it holds.
TEST(FtpSettingsCheck, BadHostsPortsFoldersAndLoginsAreToldBeforeAnythingIsSent) {
    const TFTPSettings good{.Server = "ftp.example.com",
                            .Port = "21",
                            .Username = "amal",
                            .Password = "pa55 word",
                            .Directory = "\\www\\demo"};
    const auto target = CheckFtpSettings(good);
    ASSERT_TRUE(std::holds_alternative<TFtpTarget>(target));
    // Backslashes are turned into slashes, so "\www\demo" is accepted as "/www/demo".
    EXPECT_EQ(std::get<TFtpTarget>(target).Directory, "/www/demo");
    EXPECT_EQ(std::get<TFtpTarget>(target).Port, 21);

    // Each row changes one field of the good settings. Ports 0 and 70000 are refused while 65535
    // and an empty port pass. A folder part that is exactly ".." or "." is refused, but "..hidden"
    // is an ordinary name. Line breaks are refused in folder, user name and password, because a
    // line break ends an FTP command and the rest would be read as another one.
    const struct {
        std::function<void(TFTPSettings&)> change;
        std::string message;  // empty: accepted
    } rows[] = {
        {[](TFTPSettings& s) { s.Server = "ftp://ftp.example.com"; },
         Filled("FtpHostInvalid", "ftp://ftp.example.com")},
        {[](TFTPSettings& s) { s.Server = "my server"; }, Filled("FtpHostInvalid", "my server")},
        {[](TFTPSettings& s) { s.Server = "ftp.example.com/www"; },
         Filled("FtpHostInvalid", "ftp.example.com/www")},
        {[](TFTPSettings& s) { s.Server = "user@ftp.example.com"; },
         Filled("FtpHostInvalid", "user@ftp.example.com")},
        {[](TFTPSettings& s) { s.Server = ""; }, Filled("FtpHostInvalid", "")},
        {[](TFTPSettings& s) { s.Server = " ftp.example.com "; }, ""},
        {[](TFTPSettings& s) { s.Server = "[::1]"; }, ""},
        {[](TFTPSettings& s) { s.Server = "ftp.مثال.com"; }, ""},
        {[](TFTPSettings& s) { s.Port = "0"; }, Filled("FtpPortInvalid", "0")},
        {[](TFTPSettings& s) { s.Port = "70000"; }, Filled("FtpPortInvalid", "70000")},
        {[](TFTPSettings& s) { s.Port = "-21"; }, Filled("FtpPortInvalid", "-21")},
        {[](TFTPSettings& s) { s.Port = "21a"; }, Filled("FtpPortInvalid", "21a")},
        {[](TFTPSettings& s) { s.Port = "65535"; }, ""},
        {[](TFTPSettings& s) { s.Port = ""; }, ""},
        {[](TFTPSettings& s) { s.Directory = "../etc"; }, Filled("FtpDirectoryInvalid", "../etc")},
        {[](TFTPSettings& s) { s.Directory = "/www/../../x"; },
         Filled("FtpDirectoryInvalid", "/www/../../x")},
        {[](TFTPSettings& s) { s.Directory = "./www"; }, Filled("FtpDirectoryInvalid", "./www")},
        {[](TFTPSettings& s) { s.Directory = "www/ demo"; },
         Filled("FtpDirectoryInvalid", "www/ demo")},
        {[](TFTPSettings& s) { s.Directory = "www/demo "; },
         Filled("FtpDirectoryInvalid", "www/demo ")},
        {[](TFTPSettings& s) { s.Directory = "www\r\nDELE x"; },
         Filled("FtpDirectoryInvalid", "www\r\nDELE x")},
        {[](TFTPSettings& s) { s.Directory = "my movies/..hidden"; }, ""},
        {[](TFTPSettings& s) { s.Username = "amal\r\nDELE x"; }, Str("FtpLoginInvalid")},
        {[](TFTPSettings& s) { s.Password = "x\nDELE y"; }, Str("FtpLoginInvalid")},
    };
    for (const auto& row : rows) {
        TFTPSettings settings = good;
        row.change(settings);
        SCOPED_TRACE(settings.Server + " " + settings.Port + " " + settings.Directory);
        const auto checked = CheckFtpSettings(settings);
        if (row.message.empty()) {
            EXPECT_TRUE(std::holds_alternative<TFtpTarget>(checked));
        } else {
            // Has to stop the test on a mismatch, since std::get throws when the variant holds the
            // other type.
            ASSERT_TRUE(std::holds_alternative<std::string>(checked));
            EXPECT_EQ(std::get<std::string>(checked), row.message);
            // The refusal must not repeat the password, even in the row where the password itself
            // is what is wrong.
            EXPECT_EQ(std::get<std::string>(checked).find(settings.Password), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace vidlomar
