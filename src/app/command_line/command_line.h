#pragma once
// What the command line asks of the program, and the result code it owes the
// host program that started it. Plain logic: every effect goes through
// TCommandLineHost, which the main window implements.

#include <cstdint>
#include <string>
#include <vector>

#include "command_line/result_code_file.h"
#include "records.h"

namespace vidlomar {

enum class TPluginTarget { Graphics, System, Images };

class TCommandLineHost {
  public:
    virtual ~TCommandLineHost() = default;
    virtual bool FileExists(const std::string& path) = 0;
    virtual void DeleteFile(const std::string& path) = 0;
    virtual void RestoreBackup(const std::string& archive) = 0;
    virtual void InstallPlugin(const std::string& archive, TPluginTarget target) = 0;
    // Limits the window to what a host-driven run may do.
    virtual void RestrictWindow() = 0;
    // Selects the first listed project whose caption begins with `prefix`
    // (letter case ignored) and opens it; false when there is none.
    virtual bool OpenProjectByPrefix(const std::string& prefix) = 0;
    virtual void ShowMainWindow() = 0;
    // Throws TOutputPathError when writing `path` would replace the open
    // project's files or anything in its data folder.
    virtual void CheckOutputPath(const std::string& path) = 0;
    // The unattended movie export into `outputPath`.
    virtual void ExportMovieUnattended(const std::string& outputPath) = 0;
    // The unattended SCORM package export into `packagePath` (a ".zip").
    virtual void ExportScormUnattended(const std::string& packagePath) = 0;
    virtual void CloseProject() = 0;
    virtual void CloseProgram() = 0;
    // Starts recording a new movie; false when its set-up is cancelled.
    virtual bool StartNewRecording(const std::string& projectFile,
                                   const std::string& movieName) = 0;
    // Whether a user can see the window and work in it: false on a platform
    // without a display.
    virtual bool DisplayAvailable() = 0;
    // Closing.
    virtual bool PreviewShown() = 0;
    virtual void ReturnToEditor() = 0;
    // Asks to save a changed project; false when the user cancels.
    virtual bool AskToSaveChanges() = 0;
    virtual bool ProjectSavedDuringRun() = 0;
    virtual bool ProjectHasFile() = 0;
    virtual void SaveProject() = 0;
    // A result file that could not be written.
    virtual void ReportResultFileError(const std::string& message) = 0;
    // An error that ends the run.
    virtual void ShowError(const std::string& message) = 0;
};

class TCommandLine {
  public:
    // `arguments` without the program name. The option "-SCORM" (any case)
    // after the mode is taken out of them: the export makes a SCORM package.
    explicit TCommandLine(std::vector<std::string> arguments);

    const TRDParameters& Parameters() const { return parameters_; }
    int32_t ResultCode() const { return resultCode_; }
    // With a second argument the main window stays hidden at start.
    bool StartsHidden() const { return arguments_.size() >= 2; }
    bool Unattended() const { return parameters_.Mode == "-X"; }
    // The export makes a SCORM package instead of a movie with its page.
    bool ScormPackage() const { return scorm_; }
    // "-N" and "-E": a host waits for the user to finish; not when the run
    // ended at once for want of a display.
    bool HostWaitsForUser() const;

    // Carries out the command line, once, from the start-up timer.
    void Run(TCommandLineHost& host);

    // The close query: false keeps the window open.
    bool CloseQuery(TCommandLineHost& host);
    // When the window closes.
    void Closed(TCommandLineHost& host);

    // Writes the code when a result file was named and remembers it.
    void WriteResult(TCommandLineHost& host, int32_t code);

    // The process's exit status: for a "-X", "-E" or "-N" run, 0 only when
    // its result code is 0 (and the result file, if named, was written); 1
    // otherwise, so that a host or a script can tell a failure without the
    // file. 0 for every other run.
    int ExitStatus() const;

  private:
    void RunProjectMode(TCommandLineHost& host);
    void ExportTo(TCommandLineHost& host);
    bool OutputsAllowed(TCommandLineHost& host);
    bool HostRun() const;
    std::vector<std::string> arguments_;
    TRDParameters parameters_;
    int32_t resultCode_ = kResultAborted;
    bool nobodyToWaitFor_ = false;
    // The result path would replace the movie or the project: never written.
    bool resultFileRefused_ = false;
    bool scorm_ = false;
};

}  // namespace vidlomar
