#include <gtest/gtest.h>

#include <filesystem>

#include "build_texts.h"
#include "distribution/export_fixture.h"
#include "distribution/run_program.h"
#include "fs/file_bytes.h"
#include "movie_page.h"
#include "sample_project_writer.h"
#include "strings/string_table.h"

namespace vidlomar {
namespace {

const char* const kReadMail = VIDLOMAR_TESTS_DIR "/distribution/read_mail.py";
// Lists a ZIP archive with Python's zipfile: "name=size" per entry.
const char* const kListZip =
    "import sys, zipfile\n"
    "z = zipfile.ZipFile(sys.argv[1])\n"
    "for i in z.infolist():\n"
    "    print(f'{i.filename}={len(z.read(i))}')\n"
    "print('bad=' + str(z.testzip()))\n";

std::map<std::string, std::string> RunFields(const std::vector<std::string>& argv) {
    const testing::ProgramRun run = testing::RunProgram(argv);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return testing::KeyValueLines(run.output);
}

std::string FileUrlPath(const QUrl& url) {
    return url.toLocalFile().toStdString();
}

class MailExportTest : public testing::ExportFixture {
  protected:
    void SetUp() override {
        ExportFixture::SetUp();
        Load(testing::WriteDemoProject(Home(), "جولة"));
    }
    // An xdg-email of the test's own first on PATH: it writes its arguments,
    // each ended by a zero byte, into "xdg-email.args" and exits with `exitCode`.
    void StandInMailProgram(int exitCode) {
        const std::string bin = folder.File("bin");
        std::filesystem::create_directories(bin);
        WriteFileAtomically(bin + "/xdg-email",
                            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" +
                                folder.File("xdg-email.args") + "'\nexit " +
                                std::to_string(exitCode) + "\n");
        std::filesystem::permissions(bin + "/xdg-email", std::filesystem::perms::owner_all);
        savedPath = std::getenv("PATH");
        ::setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override {
        if (!savedPath.empty())
            ::setenv("PATH", savedPath.c_str(), 1);
        ExportFixture::TearDown();
    }
    std::vector<std::string> RecordedArguments() const {
        std::vector<std::string> arguments;
        const std::string bytes = ReadFileBytes(folder.File("xdg-email.args"));
        for (size_t at = 0, end; (end = bytes.find('\0', at)) != std::string::npos; at = end + 1)
            arguments.push_back(bytes.substr(at, end - at));
        return arguments;
    }
    std::string savedPath;
};

// Without the projector's stub the draft carries the movie, its page and the
// player as one archive that opens anywhere; Python's parser reads the
// Arabic subject and file name back as written and the same bytes.
TEST_F(MailExportTest, TheDraftCarriesTheMovieItsPageAndThePlayerAsOneArchive) {
    EXPECT_EQ(exports.ExportMovie(TExportKind::OutlookExpress), "");
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
    const std::string eml = Home("جولة.eml");
    const std::string zip = Home("جولة.zip");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(FileUrlPath(opened[0]), eml);

    std::map<std::string, std::string> mail = RunFields({"/usr/bin/python3", kReadMail, eml, zip});
    EXPECT_EQ(mail["subject"], BuildText("MailSubjectDraft", "جولة"));
    EXPECT_EQ(mail["subject"], "فيلم\"فيدلومار\" \"جولة\"");
    EXPECT_EQ(mail["filename"], "جولة.zip");
    EXPECT_EQ(mail["type"], "application/zip");
    EXPECT_EQ(mail["same"], "True");
    EXPECT_EQ(mail["unsent"], "1");
    EXPECT_EQ(mail["defects"], "0");
    EXPECT_NE(mail["text"].find("جولة/جولة.htm"), std::string::npos) << mail["text"];

    std::map<std::string, std::string> entries =
        RunFields({"/usr/bin/python3", "-c", kListZip, zip});
    EXPECT_EQ(entries["bad"], "None");
    EXPECT_EQ(entries["جولة/جولة.swf"],
              std::to_string(std::filesystem::file_size(Home("vidlomar.swf"))));
    EXPECT_NE(entries["جولة/جولة.htm"], "");
    EXPECT_NE(entries["جولة/ruffle/ruffle.js"], "");
    // The page plays the movie beside it.
    EXPECT_NE(ReadFileBytes(Home("mail/جولة.htm")).find(UrlSegmentEscape("جولة.swf")),
              std::string::npos);
    // Packing and writing showed progress.
    EXPECT_NE(std::find(progress.statuses.begin(), progress.statuses.end(), Str("MailWriting")),
              progress.statuses.end());
}

// With the stub in the home folder the projector is attached, full screen.
TEST_F(MailExportTest, WithTheStubTheProjectorIsAttached) {
    WriteFileAtomically(Home("flashPlayer.exe"), "STUB");
    exports.ExportMovie(TExportKind::OutlookExpress);
    EXPECT_TRUE(messages.empty());
    const std::string exe = Home("جولة.exe");
    const std::string projector = ReadFileBytes(exe);
    EXPECT_EQ(projector.substr(0, 6), std::string("STUB\0\0", 6));
    EXPECT_EQ(projector.substr(6, 3), "FWS");
    std::map<std::string, std::string> mail =
        RunFields({"/usr/bin/python3", kReadMail, Home("جولة.eml"), exe});
    EXPECT_EQ(mail["filename"], "جولة.exe");
    EXPECT_EQ(mail["same"], "True");
    EXPECT_EQ(mail["text"], BuildText("MailProjectorHint", "جولة.exe"));
}

// The mail program gets the subject, the hint and the archive from
// xdg-email, each as one argument; its failure is told, and nothing is
// reported as sent.
TEST_F(MailExportTest, TheMailProgramGetsItsArgumentsFromXdgEmail) {
    StandInMailProgram(0);
    exports.ExportMovie(TExportKind::Outlook);
    EXPECT_TRUE(messages.empty());
    const std::vector<std::string> arguments = RecordedArguments();
    ASSERT_EQ(arguments.size(), 7u);
    EXPECT_EQ(arguments[0], "--utf8");
    EXPECT_EQ(arguments[1], "--subject");
    EXPECT_EQ(arguments[2], "جولة    فيلم فيدلومار");
    EXPECT_EQ(arguments[3], "--body");
    EXPECT_EQ(arguments[4].substr(0, 2), "\n\n");
    EXPECT_NE(arguments[4].find("جولة.zip"), std::string::npos);
    EXPECT_EQ(arguments[5], "--attach");
    EXPECT_EQ(arguments[6], Home("جولة.zip"));
    EXPECT_TRUE(std::filesystem::is_regular_file(arguments[6]));
    EXPECT_FALSE(std::filesystem::exists(Home("جولة.eml")));
}

TEST_F(MailExportTest, AMailProgramThatFailsOrIsMissingIsTold) {
    StandInMailProgram(3);
    exports.ExportMovie(TExportKind::Outlook);
    EXPECT_EQ(messages, std::vector<QString>{QString::fromStdString(Str("MailProblem"))});
    EXPECT_TRUE(std::filesystem::exists(folder.File("xdg-email.args")));

    messages.clear();
    ::setenv("PATH", folder.File("nothing").c_str(), 1);
    exports.ExportMovie(TExportKind::Outlook);
    EXPECT_EQ(messages, std::vector<QString>{QString::fromStdString(Str("MailProblem"))});
}

// A Cancel while the message is written, or a message that cannot be
// written, leaves no draft and opens nothing; the failure says which file.
TEST_F(MailExportTest, ACancelOrAnUnwritableDraftLeavesNoDraftAndOpensNothing) {
    progress.cancelAtStatus = Str("MailWriting");
    exports.ExportMovie(TExportKind::OutlookExpress);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(std::filesystem::exists(Home("جولة.eml")));

    progress.cancelAtStatus.clear();
    std::filesystem::create_directories(Home("جولة.eml"));
    exports.ExportMovie(TExportKind::OutlookExpress);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].toStdString(), BuildText("BuildCannotSave", Home("جولة.eml")));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(std::filesystem::is_directory(Home("جولة.eml")));
}

// A Cancel during the build stops before any attachment is made.
TEST_F(MailExportTest, ACancelDuringTheBuildMakesNoAttachment) {
    progress.cancelAfterSteps = 1;
    exports.ExportMovie(TExportKind::OutlookExpress);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(std::filesystem::exists(Home("جولة.zip")));
    EXPECT_FALSE(std::filesystem::exists(Home("جولة.eml")));
}

// A movie of 1 000 frames: the build and the packing show progress, a
// Cancel while packing leaves no archive and no draft, and the whole export
// carries the movie whole.
TEST_F(MailExportTest, AThousandFrameMovieShowsProgressAndCancelWhilePackingLeavesNothing) {
    sample::TSampleProject project;
    project.name = "ألف";
    // A fifth of a second a frame keeps the movie within the SWF frame limit.
    project.fps = 1;
    for (int n = 0; n < 1000; ++n) {
        sample::TSampleFrame frame;
        frame.picture = TBitmap(64, 48, 24);
        std::fill(frame.picture.Pixels.begin(), frame.picture.Pixels.end(),
                  static_cast<uint8_t>(n % 250));
        project.frames.push_back(std::move(frame));
    }
    Load(sample::WriteSampleProject(Home(), project));
    progress.cancelAtStatus = Str("MailPacking");
    exports.ExportMovie(TExportKind::OutlookExpress);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(std::filesystem::exists(Home("ألف.zip")));
    EXPECT_FALSE(std::filesystem::exists(Home("ألف.eml")));
    EXPECT_GE(progress.steps, 1000);

    progress = {};
    exports.ExportMovie(TExportKind::OutlookExpress);
    ASSERT_EQ(opened.size(), 1u) << (messages.empty() ? "" : messages.back().toStdString());
    std::map<std::string, std::string> entries =
        RunFields({"/usr/bin/python3", "-c", kListZip, Home("ألف.zip")});
    EXPECT_EQ(entries["bad"], "None");
    EXPECT_EQ(entries["ألف/ألف.swf"],
              std::to_string(std::filesystem::file_size(Home("vidlomar.swf"))));
    std::map<std::string, std::string> mail =
        RunFields({"/usr/bin/python3", kReadMail, Home("ألف.eml"), Home("ألف.zip")});
    EXPECT_EQ(mail["same"], "True");
}

}  // namespace
}  // namespace vidlomar
