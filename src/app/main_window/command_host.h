#pragma once
// The main window's side of the command line. Commands whose subsystems are
// not in the program yet behave as when nothing can be done: no project
// opens, no movie is written, a recording set-up counts as cancelled.

#include "command_line/command_line.h"

namespace vidlomar {

class TMainWindow;

class TMainWindowCommandHost : public TCommandLineHost {
  public:
    explicit TMainWindowCommandHost(TMainWindow& window) : window_(window) {}

    bool FileExists(const std::string& path) override;
    void DeleteFile(const std::string& path) override;
    void RestoreBackup(const std::string& archive) override;
    void InstallPlugin(const std::string& archive, TPluginTarget target) override;
    void RestrictWindow() override;
    bool OpenProjectByPrefix(const std::string& prefix) override;
    void ShowMainWindow() override;
    void ExportMovieUnattended(const std::string& outputPath) override;
    void CloseProject() override;
    void CloseProgram() override;
    bool StartNewRecording(const std::string& projectFile, const std::string& movieName) override;
    bool PreviewShown() override;
    void ReturnToEditor() override;
    bool AskToSaveChanges() override;
    bool ProjectSavedDuringRun() override;
    bool ProjectHasFile() override;
    void SaveProject() override;
    void ReportResultFileError(const std::string& message) override;

  private:
    TMainWindow& window_;
};

}  // namespace vidlomar
