/*
 * Drives the command line through its whole life, parsing, Run, CloseQuery and Closed, against a
 * host that lives in memory. The host writes each request into one log string, and the tests
 * compare that string, so both the calls and their order are pinned. Flags on the host decide how
 * the outer world answers: whether an export yields a file, a recording starts or the user
 * cancels. The result file is the exception: the command line writes it to the real disk, in a
 * temporary folder, and the tests read its four bytes back.
 */
#include "command_line/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "fs/file_bytes.h"
#include "project/output_guard.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

// Records what the command line asked for; files exist when listed.
class FakeHost : public TCommandLineHost {
  public:
    bool FileExists(const std::string& path) override { return files.count(path) > 0; }
    void DeleteFile(const std::string& path) override {
        // Taking the name off the list matters as much as the log entry: an old movie left there
        // would look like the outcome of the export that follows.
        files.erase(path);
        Log("delete " + path);
    }
    void RestoreBackup(const std::string& archive) override { Log("restore " + archive); }
    void InstallPlugin(const std::string& archive, TPluginTarget target) override {
        // Indexed by the enum's value, so the names must stay in the order of TPluginTarget.
        static const char* const names[] = {"graphics", "system", "images"};
        Log("plugin " + archive + " " + names[static_cast<int>(target)]);
    }
    void RestrictWindow() override { Log("restrict"); }
    // The request is logged whether or not the project is found. The set holds names without
    // extension, so a test lists "Demo" for Demo.vqp.
    bool OpenProjectByPrefix(const std::string& prefix) override {
        Log("open " + prefix);
        return projects.count(prefix) > 0;
    }
    void ShowMainWindow() override { Log("show"); }
    // Uses the program's real guard and logs nothing itself; a refusal is seen in the log as the
    // "error" that the command line then shows. With the default, empty project the outputs used
    // in these tests pass.
    void CheckOutputPath(const std::string& path) override { CheckOutsideProject(path, project); }
    void ExportMovieUnattended(const std::string& output) override {
        Log("export " + output);
        // The method returns nothing, so the listed file is the only sign of success. With the
        // flag off, the log reads the same but no movie appears.
        if (exportWorks)
            files.insert(output);
    }
    void ExportScormUnattended(const std::string& output) override {
        Log("scorm " + output);
        if (exportWorks)
            files.insert(output);
    }
    void CloseProject() override { Log("close project"); }
    void CloseProgram() override { Log("close program"); }
    bool StartNewRecording(const std::string& file, const std::string& name) override {
        Log("record " + file + "|" + name);
        return recordingStarts;
    }
    bool DisplayAvailable() override { return display; }
    bool PreviewShown() override { return previewShown; }
    void ReturnToEditor() override { Log("editor"); }
    bool AskToSaveChanges() override { return !userCancels; }
    bool ProjectSavedDuringRun() override { return savedDuringRun; }
    // Shares its answer with ProjectSavedDuringRun: in these tests a project saved during the run
    // also has a file.
    bool ProjectHasFile() override { return savedDuringRun; }
    void SaveProject() override { Log("save"); }
    void ReportResultFileError(const std::string&) override { Log("result error"); }
    void ShowError(const std::string& message) override {
        Log("error");
        errors.push_back(message);
    }

    // Joins entries with "; " and puts none before the first, so "show" after "restrict" gives
    // "restrict; show".
    void Log(const std::string& entry) { log += (log.empty() ? "" : "; ") + entry; }
    std::set<std::string> files;
    std::set<std::string> projects;
    // By default all that can fail does fail, except that a display is there; a test switches on
    // just what it needs.
    bool exportWorks = false;
    bool recordingStarts = false;
    bool previewShown = false;
    bool userCancels = false;
    bool savedDuringRun = false;
    bool display = true;
    TProjectFiles project;  // the open project's files, guarded from every output
    std::vector<std::string> errors;
    std::string log;
};

class CommandLineTest : public ::testing::Test {
  protected:
    std::string ResultBytes() { return ReadFileBytes(result); }
    testing::TempFolder folder;
    // Only a path: no file stands there until a command line writes it. It is built from the
    // folder, which must be declared first.
    std::string result = folder.File("result.bin");
    FakeHost host;
};

TEST_F(CommandLineTest, ParametersAndHiddenStart) {
    const TCommandLine line({"-x", "Demo.vqp", "out.swf", "r.bin"});
    EXPECT_EQ(line.Parameters().Mode, "-X");
    EXPECT_EQ(line.Parameters().ProjectArg, "Demo.vqp");
    EXPECT_EQ(line.Parameters().OutputArg, "out.swf");
    EXPECT_EQ(line.Parameters().ResultArg, "r.bin");
    EXPECT_TRUE(line.StartsHidden());
    EXPECT_TRUE(line.Unattended());
    EXPECT_FALSE(TCommandLine({"-E"}).StartsHidden());
    // The code is "aborted" before anything has run, so a run that stops early needs no step of
    // its own to report failure.
    EXPECT_EQ(TCommandLine({}).ResultCode(), kResultAborted);
}

TEST_F(CommandLineTest, ExportOfAMissingProjectWritesAbort) {
    TCommandLine line({"-X", "Missing.vqp", "out.swf", result});
    // The fake export makes no file here. Were the old movie not removed, its presence could pass
    // for success.
    host.files.insert("out.swf");  // an old movie is removed first
    line.Run(host);
    EXPECT_EQ(
        host.log,
        "restrict; open Missing; delete out.swf; export out.swf; close project; close program");
    // Read with the low byte first, these four bytes make 0x80004004. The length is given because
    // the text holds a zero byte, which would otherwise end it after two.
    EXPECT_EQ(ResultBytes(), std::string("\x04\x40\x00\x80", 4));
    EXPECT_EQ(line.ResultCode(), kResultAborted);
    // Closing afterwards does not change what an unattended run wrote.
    EXPECT_TRUE(line.CloseQuery(host));
    line.Closed(host);
    EXPECT_EQ(ResultBytes(), std::string("\x04\x40\x00\x80", 4));
}

TEST_F(CommandLineTest, SuccessfulExportWritesZero) {
    TCommandLine line({"-X", "folder/Demo.VQP", "movie.swf", result});
    host.projects.insert("Demo");
    host.exportWorks = true;
    line.Run(host);
    // Built by count, since a string made from a literal of zero bytes would be empty.
    EXPECT_EQ(ResultBytes(), std::string(4, '\0'));
    EXPECT_EQ(line.ResultCode(), kResultOk);
}

TEST_F(CommandLineTest, ScormOptionMakesAPackageOfAZipPathOnly) {
    struct Case {
        std::vector<std::string> arguments;
        std::string log;
        int32_t code;
        bool error;
    };
    // Refused runs still open the project first, but their logs hold no "delete" or "close
    // project": an existing file at the output stays untouched.
    const Case cases[] = {
        // The option may stand before or after the places, in any case.
        {{"-X", "Demo.vqp", "course.zip", "RESULT", "-SCORM"},
         "restrict; open Demo; delete course.zip; scorm course.zip; close project; close program",
         kResultOk,
         false},
        {{"-x", "-scorm", "Demo.vqp", "Course.ZIP", "RESULT"},
         "restrict; open Demo; delete Course.ZIP; scorm Course.ZIP; close project; close program",
         kResultOk,
         false},
        // A package is a ZIP: any other output is refused before anything is done.
        {{"-X", "Demo.vqp", "movie.swf", "RESULT", "-SCORM"},
         "restrict; open Demo; error; close program",
         kResultAborted,
         true},
        // Without the option a ZIP path is no movie, as before.
        {{"-X", "Demo.vqp", "course.zip", "RESULT"},
         "restrict; open Demo; close program",
         kResultAborted,
         false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        // The word RESULT in a case becomes this test's own result path; the comparison is exact,
        // so no other argument changes.
        for (std::string& argument : arguments)
            if (argument == "RESULT")
                argument = result;
        SCOPED_TRACE(c.log);
        FakeHost fresh;
        fresh.projects.insert("Demo");
        fresh.exportWorks = true;
        TCommandLine line(arguments);
        // The option does not count as a place: with "-scorm" second, the result path is the fifth
        // argument and is still found as the result.
        EXPECT_EQ(line.Parameters().ResultArg, result);
        line.Run(fresh);
        EXPECT_EQ(fresh.log, c.log);
        EXPECT_EQ(line.ResultCode(), c.code);
        EXPECT_EQ(fresh.errors.size(), c.error ? 1u : 0u);
    }
}

TEST_F(CommandLineTest, UnattendedRunWithoutAMovieStillEnds) {
    TCommandLine line({"-X", "Demo.vqp", "", result});
    line.Run(host);
    // An empty output means nothing to delete or export, yet the program must still close and
    // leave a result, or whoever started it would wait for neither.
    EXPECT_EQ(host.log, "restrict; open Demo; close program");
    EXPECT_EQ(ResultBytes(), std::string("\x04\x40\x00\x80", 4));
}

TEST_F(CommandLineTest, CancelledRecordingClosesWithNotDone) {
    TCommandLine line({"-N", "/some/where/New Movie.vqp", "", result});
    line.Run(host);
    // The recording gets the file name without its folders, and the project name without the
    // extension as well. The host's flag is off, so the recording does not start and the program
    // closes at once.
    EXPECT_EQ(host.log, "restrict; record New Movie.vqp|New Movie; close program");
    EXPECT_TRUE(line.CloseQuery(host));
    // Low byte first this is 0x80000007, a different code from that of an aborted export.
    EXPECT_EQ(ResultBytes(), std::string("\x07\x00\x00\x80", 4));
}

TEST_F(CommandLineTest, EditRunExportsWhenTheProjectWasSaved) {
    TCommandLine line({"-E", "Demo.vqp", "out.swf", result});
    host.projects.insert("Demo");
    line.Run(host);
    // Run only opens and shows; the export of an edit run waits for the close.
    EXPECT_EQ(host.log, "restrict; open Demo; show");

    // Cleared so that the log below holds the three close attempts alone.
    host.log.clear();
    host.previewShown = true;
    EXPECT_FALSE(line.CloseQuery(host));  // the preview only returns to the editor
    host.previewShown = false;
    host.userCancels = true;
    // A cancelled question refuses the close and adds nothing to the log, so the export below
    // comes from the third attempt.
    EXPECT_FALSE(line.CloseQuery(host));
    host.userCancels = false;
    host.savedDuringRun = true;
    host.exportWorks = true;
    EXPECT_TRUE(line.CloseQuery(host));
    // The movie is exported before the project is saved, and unlike a -X run there is no "delete"
    // ahead of the export.
    EXPECT_EQ(host.log, "editor; export out.swf; save");
    EXPECT_EQ(ResultBytes(), std::string(4, '\0'));
}

TEST_F(CommandLineTest, ArchivesAndOtherArguments) {
    struct Case {
        std::vector<std::string> args;
        bool fileExists;
        const char* log;
    };
    // An empty log means the command line asked nothing of the host, while "show" means it had
    // hidden the window and had to bring it back. The name endings are matched in any case, as
    // lib_SYSTEM.SQX shows.
    const Case cases[] = {
        {{"/tmp/backup.sqz"}, true, "restore /tmp/backup.sqz"},
        {{"/tmp/styles_player.sqx"}, true, "plugin /tmp/styles_player.sqx graphics"},
        {{"/tmp/lib_SYSTEM.SQX"}, true, "plugin /tmp/lib_SYSTEM.SQX system"},
        {{"/tmp/pictures.sqx"}, true, "plugin /tmp/pictures.sqx images"},
        // Only the file's own name and extension decide, never its folders.
        {{"/tmp/sqzdir/plugin.sqx"}, true, "plugin /tmp/sqzdir/plugin.sqx images"},
        {{"/tmp/my_player/pictures.sqx"}, true, "plugin /tmp/my_player/pictures.sqx images"},
        {{"/tmp/sqx/backup.SQZ"}, true, "restore /tmp/sqx/backup.SQZ"},
        {{"/tmp/backup.sqz.txt"}, true, ""},
        {{"/tmp/notes.txt"}, true, ""},
        {{"/tmp/gone.sqz"}, false, ""},  // not a file: taken as a mode, which does nothing
        // A file named like a mode in the working folder is no archive: the mode runs.
        {{"-X", "Fix.vqp", "out.swf"},
         true,
         "restrict; open Fix; delete out.swf; export out.swf; close project; close program"},
        {{"-X"}, true, "close program"},
        {{"-Q", "x.vqp"}, false, "show"},  // an unknown mode shows the window it hid
        {{"-E", "readme.txt"}, false, "show"},
        {{}, false, ""},
    };
    for (const Case& c : cases) {
        FakeHost fresh;
        // Only the first argument is listed as a file. The case without arguments must keep
        // fileExists false, or this would index an empty vector.
        if (c.fileExists)
            fresh.files.insert(c.args[0]);
        TCommandLine line(c.args);
        line.Run(fresh);
        EXPECT_EQ(fresh.log, c.log) << (c.args.empty() ? "(none)" : c.args[0]);
    }
}

// Without a display nobody can edit or record: the run ends at once with
// "nothing done", which closing does not change.
TEST_F(CommandLineTest, EditAndRecordWithoutADisplayEndAtOnce) {
    const std::vector<std::string> cases[] = {
        {"-E", "Demo.vqp", "out.swf", result},
        {"-N", "New.vqp", "out.swf", result},
        {"-e", "readme.txt", "", result},
        {"-N"},
    };
    for (const auto& args : cases) {
        // The cases share one path, so a file left by the case before could pass for this one's.
        std::filesystem::remove(result);
        FakeHost fresh;
        fresh.projects.insert("Demo");
        fresh.display = false;
        TCommandLine line(args);
        line.Run(fresh);
        EXPECT_EQ(fresh.log, "error; close program") << args[0];
        // Must stop the test on failure, since the next line reads the first element.
        ASSERT_EQ(fresh.errors.size(), 1u);
        EXPECT_FALSE(fresh.errors[0].empty());
        EXPECT_TRUE(line.CloseQuery(fresh));
        line.Closed(fresh);
        EXPECT_EQ(line.ResultCode(), kResultAborted);
        EXPECT_EQ(line.ExitStatus(), 1) << args[0];
        // The result path is the fourth argument; the bare "-N" has none, so there is no file to
        // read.
        if (args.size() > 3) {
            EXPECT_EQ(ResultBytes(), std::string("\x04\x40\x00\x80", 4)) << args[0];
        }
    }
}

// Neither the movie nor the result file goes over the open project's files,
// nor the result over the movie: the run says so and builds nothing, and a
// refused result path is not written either.
TEST_F(CommandLineTest, OutputsOverTheProjectOrTheMovieAreRefused) {
    const std::string projectFile = folder.File("Projects/Fix.vqp");
    const std::string movie = folder.File("out.swf");
    // The refused outputs are the project file spelt through "..", a file inside the project's
    // data folder, and a result path equal to the movie or beside the project file under its name.
    // In the last two the result path itself is at fault, so nothing may be written there.
    const struct {
        std::string output;
        std::string resultPath;
        bool refused;
        bool resultWritten;
    } cases[] = {
        {folder.File("swf/../Projects/Fix.vqp"), result, true, true},
        {folder.File("12345/Frame1.swf"), result, true, true},
        {movie, movie, true, false},
        {movie, folder.File("Projects/Fix.dta"), true, false},
        {movie, result, false, true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(result);
        FakeHost fresh;
        fresh.projects.insert("Fix");
        fresh.project = {projectFile, folder.File("12345/")};
        // Both files are listed as existing, so a wrong deletion would show in the set as well as
        // in the log.
        fresh.files = {projectFile, c.output};
        fresh.exportWorks = true;
        TCommandLine line({"-X", "Fix.vqp", c.output, c.resultPath});
        line.Run(fresh);
        const std::string built = "delete " + c.output + "; export " + c.output + "; ";
        EXPECT_EQ(fresh.log, "restrict; open Fix; " + (c.refused ? "error; " : built) +
                                 "close project; close program")
            << c.output << " " << c.resultPath;
        EXPECT_TRUE(fresh.files.count(projectFile));
        EXPECT_EQ(line.ExitStatus(), c.refused ? 1 : 0) << c.output;
        // Looks at the real disk. The fake host keeps its files in memory, so a file found here
        // was written by the command line.
        EXPECT_EQ(std::filesystem::exists(c.resultPath), c.resultWritten) << c.resultPath;
        if (c.refused && c.resultWritten) {
            EXPECT_EQ(ResultBytes(), std::string("\x04\x40\x00\x80", 4));
        }
    }
    // An edit run checks the same when it exports at its close.
    FakeHost edit;
    edit.projects.insert("Fix");
    edit.project = {projectFile, folder.File("12345/")};
    edit.savedDuringRun = true;
    TCommandLine line({"-E", "Fix.vqp", projectFile, result});
    line.Run(edit);
    EXPECT_TRUE(line.CloseQuery(edit));
    // The refused export does not keep the program open or the project unsaved. The loop's last
    // case left four zero bytes in this result file, so the code below proves a new write.
    EXPECT_EQ(edit.log, "restrict; open Fix; show; error; save");
    EXPECT_EQ(ResultBytes(), std::string("\x07\x00\x00\x80", 4));
}

// A run for a host ends with status 0 only when its result code is 0; any
// other run with 0. The result file keeps its code either way.
TEST_F(CommandLineTest, ExitStatusFollowsTheResultCode) {
    // No project is listed in any row, so the outcome of a -X run follows exportWorks and the
    // result path. In the sixth row the export works but the result cannot be written, and the
    // status is still 1.
    const struct {
        std::vector<std::string> args;
        bool exportWorks;
        int status;
        const char* resultBytes;  // nullptr: no result file
    } cases[] = {
        {{"-X", "Demo.vqp", "out.swf", result}, true, 0, "\0\0\0\0"},
        {{"-X", "Demo.vqp", "out.swf", result}, false, 1, "\x04\x40\x00\x80"},
        {{"-X", "Demo.vqp", "out.swf"}, true, 0, nullptr},
        {{"-X", "Demo.vqp", "out.swf"}, false, 1, nullptr},
        {{"-X", "notes.txt", "out.swf", result}, true, 1, "\x04\x40\x00\x80"},
        {{"-X", "Demo.vqp", "out.swf", folder.File("no/such/r.bin")}, true, 1, nullptr},
        {{"-N", "New.vqp", "", result}, false, 1, "\x07\x00\x00\x80"},
        {{}, false, 0, nullptr},
        {{"-Q", "x.vqp"}, false, 0, nullptr},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(result);
        FakeHost fresh;
        fresh.exportWorks = c.exportWorks;
        TCommandLine line(c.args);
        line.Run(fresh);
        line.Closed(fresh);
        // Reads a second argument, so a row must have none or at least two.
        const std::string what = c.args.empty() ? "(none)" : c.args[0] + " " + c.args[1];
        EXPECT_EQ(line.ExitStatus(), c.status) << what;
        if (c.resultBytes)
            EXPECT_EQ(ResultBytes(), std::string(c.resultBytes, 4)) << what;
    }
}

TEST_F(CommandLineTest, UnwritableResultFileIsReported) {
    TCommandLine line({"-X", "Demo.vqp", "out.swf", folder.File("no/such/folder/r.bin")});
    line.Run(host);
    // Searched for rather than compared whole: the test does not fix where in the run the report
    // comes.
    EXPECT_NE(host.log.find("result error"), std::string::npos);
    EXPECT_EQ(line.ResultCode(), kResultAborted);
}

}  // namespace
}  // namespace vidlomar
