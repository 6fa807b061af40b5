#include "command_line/command_line.h"

#include "errors.h"
#include "paths/file_name.h"
#include "project/output_guard.h"
#include "strings/string_table.h"
#include "text/text_utils.h"

namespace vidlomar {

TCommandLine::TCommandLine(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {
    // An option, not a place: it may stand anywhere after the mode.
    for (size_t i = 1; i < arguments_.size();) {
        if (ToUpperAscii(arguments_[i]) == "-SCORM") {
            scorm_ = true;
            arguments_.erase(arguments_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    const auto argument = [&](size_t i) {
        return i < arguments_.size() ? arguments_[i] : std::string();
    };
    parameters_.Mode = ToUpperAscii(argument(0));
    parameters_.ProjectArg = argument(1);
    parameters_.OutputArg = argument(2);
    parameters_.ResultArg = argument(3);
}

bool TCommandLine::HostWaitsForUser() const {
    return (parameters_.Mode == "-N" || parameters_.Mode == "-E") && !nobodyToWaitFor_;
}

bool TCommandLine::HostRun() const {
    return parameters_.Mode == "-X" || parameters_.Mode == "-N" || parameters_.Mode == "-E";
}

void TCommandLine::Run(TCommandLineHost& host) {
    if (arguments_.empty())
        return;
    const std::string& first = arguments_[0];
    // Only a backup or a plug-in, by the file's own name and never by the
    // folders it is in, is taken as a file: any other first argument is a
    // mode, even when a file of that name lies in the working folder.
    const std::string name = ToUpperAscii(FileNameOf(first));
    const bool archive = name.ends_with(".SQZ") || name.ends_with(".SQX");
    if (archive && host.FileExists(first)) {
        if (name.ends_with(".SQZ")) {
            host.RestoreBackup(first);
        } else {
            const TPluginTarget target =
                name.find("_PLAYER") != std::string::npos   ? TPluginTarget::Graphics
                : name.find("_SYSTEM") != std::string::npos ? TPluginTarget::System
                                                            : TPluginTarget::Images;
            host.InstallPlugin(first, target);
        }
        return;
    }
    const std::string& mode = parameters_.Mode;
    if (HostWaitsForUser() && !host.DisplayAvailable()) {
        // Nobody could edit or record: the host would wait for ever.
        nobodyToWaitFor_ = true;
        host.ShowError(Str("NoDisplayForUser"));
        WriteResult(host, kResultAborted);
        host.CloseProgram();
        return;
    }
    if ((mode == "-E" || mode == "-X") && ContainsIgnoreCase(parameters_.ProjectArg, "VQP")) {
        RunProjectMode(host);
    } else if (mode == "-N") {
        host.RestrictWindow();
        std::string projectFile;
        std::string movieName;
        if (!parameters_.ProjectArg.empty()) {
            const std::string name = FileNameOf(parameters_.ProjectArg);
            projectFile = name;
            movieName =
                ToUpperAscii(name).ends_with(".VQP") ? name.substr(0, name.size() - 4) : name;
        }
        if (!host.StartNewRecording(projectFile, movieName))
            host.CloseProgram();
    } else if (mode == "-X") {
        // Nothing to export, but an unattended run must still end, and say so.
        WriteResult(host, kResultAborted);
        host.CloseProgram();
    } else if (mode == "-E" || StartsHidden()) {
        // Otherwise the window would stay hidden with nothing to do.
        host.ShowMainWindow();
    }
}

void TCommandLine::RunProjectMode(TCommandLineHost& host) {
    host.RestrictWindow();
    const std::string name = FileNameOf(parameters_.ProjectArg);
    host.OpenProjectByPrefix(name.size() > 4 ? name.substr(0, name.size() - 4) : std::string());
    if (parameters_.Mode == "-E") {
        host.ShowMainWindow();
        return;
    }
    if (scorm_ && !ToUpperAscii(parameters_.OutputArg).ends_with(".ZIP")) {
        host.ShowError(Str("ScormOnlyZip"));
        WriteResult(host, kResultAborted);
    } else if (scorm_ || ContainsIgnoreCase(parameters_.OutputArg, "SWF")) {
        if (OutputsAllowed(host)) {
            host.DeleteFile(parameters_.OutputArg);
            ExportTo(host);
        }
        host.CloseProject();
    } else {
        WriteResult(host, kResultAborted);
    }
    host.CloseProgram();
}

// Neither the movie nor the result file may replace the open project's files,
// nor the result file the movie. A refused result path is never written.
bool TCommandLine::OutputsAllowed(TCommandLineHost& host) {
    try {
        CheckResultBesideMovie(parameters_.OutputArg, parameters_.ResultArg);
        if (!parameters_.ResultArg.empty())
            host.CheckOutputPath(parameters_.ResultArg);
    } catch (const TOutputPathError& error) {
        resultFileRefused_ = true;
        host.ShowError(error.what());
        return false;
    }
    try {
        host.CheckOutputPath(parameters_.OutputArg);
    } catch (const TOutputPathError& error) {
        host.ShowError(error.what());
        WriteResult(host, kResultAborted);
        return false;
    }
    return true;
}

void TCommandLine::ExportTo(TCommandLineHost& host) {
    if (scorm_)
        host.ExportScormUnattended(parameters_.OutputArg);
    else
        host.ExportMovieUnattended(parameters_.OutputArg);
    WriteResult(host, host.FileExists(parameters_.OutputArg) ? kResultOk : kResultAborted);
}

bool TCommandLine::CloseQuery(TCommandLineHost& host) {
    if (host.PreviewShown()) {
        host.ReturnToEditor();
        return false;
    }
    if (!host.AskToSaveChanges())
        return false;
    if (HostWaitsForUser()) {
        if (host.ProjectSavedDuringRun()) {
            if (!parameters_.OutputArg.empty() && OutputsAllowed(host))
                ExportTo(host);
            if (host.ProjectHasFile())
                host.SaveProject();
        }
        if (resultCode_ == kResultAborted)
            WriteResult(host, kResultNotExported);
    }
    return true;
}

void TCommandLine::Closed(TCommandLineHost& host) {
    if (HostWaitsForUser() && resultCode_ == kResultAborted)
        WriteResult(host, kResultNotExported);
}

void TCommandLine::WriteResult(TCommandLineHost& host, int32_t code) {
    if (parameters_.ResultArg.empty() || resultFileRefused_) {
        resultCode_ = code;  // nothing to write: the code is owed to the exit status alone
        return;
    }
    try {
        WriteResultCodeFile(parameters_.ResultArg, code);
        resultCode_ = code;
    } catch (const TFileError& error) {
        host.ReportResultFileError(error.what());
    }
}

int TCommandLine::ExitStatus() const {
    if (!HostRun())
        return 0;
    return resultCode_ == kResultOk ? 0 : 1;
}

}  // namespace vidlomar
