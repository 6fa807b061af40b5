#pragma once
// The main window's side of the command line. Commands whose subsystems are
// not in the program yet behave as when nothing can be done.

#include <QString>
#include <QStringList>

#include "command_line/command_line.h"

class QWidget;

namespace vidlomar {

// What the command line's host does through the main window: its state and
// side panel, the project list and the open project.
class TCommandHostWindow {
  public:
    virtual ~TCommandHostWindow() = default;
    // The parent of the message boxes.
    virtual QWidget* DialogParent() = 0;
    virtual void ShowPanel(const QString& heading) = 0;
    virtual void RestrictWindow() = 0;
    virtual void ShowAtStart() = 0;
    virtual void CloseProgram() = 0;
    // Selects the first listed project whose caption begins with `prefix`,
    // letter case ignored; false when none does.
    virtual bool SelectProjectByPrefix(const QString& prefix) = 0;
    // The project files of the selected project items, in list order.
    virtual QStringList SelectedProjectFiles() = 0;
    // Opens a project file of the list; false when it was not opened.
    virtual bool OpenProject(const QString& projectFile) = 0;
    virtual void CloseProject() = 0;
    virtual void RestoreArchive(const QString& archive) = 0;
    // Throws TOutputPathError when `path` would replace the open project's files.
    virtual void CheckOutputPath(const std::string& path) = 0;
    virtual void ExportMovieUnattended(const std::string& outputPath) = 0;
    virtual void ExportScormUnattended(const std::string& packagePath) = 0;
    // Records a new movie; false when its set-up was cancelled.
    virtual bool StartNewRecording(const std::string& projectFile,
                                   const std::string& movieName) = 0;
    // The open project's save-changes question; false on Cancel.
    virtual bool AskToSaveChanges() = 0;
    virtual bool ProjectSavedDuringRun() = 0;
    virtual bool ProjectHasFile() = 0;
    virtual void SaveProject() = 0;
};

class TMainWindowCommandHost : public TCommandLineHost {
  public:
    explicit TMainWindowCommandHost(TCommandHostWindow& window) : window_(window) {}

    bool FileExists(const std::string& path) override;
    void DeleteFile(const std::string& path) override;
    void RestoreBackup(const std::string& archive) override;
    void InstallPlugin(const std::string& archive, TPluginTarget target) override;
    void RestrictWindow() override;
    bool OpenProjectByPrefix(const std::string& prefix) override;
    void ShowMainWindow() override;
    void CheckOutputPath(const std::string& path) override;
    void ExportMovieUnattended(const std::string& outputPath) override;
    void ExportScormUnattended(const std::string& packagePath) override;
    void CloseProject() override;
    void CloseProgram() override;
    bool StartNewRecording(const std::string& projectFile, const std::string& movieName) override;
    bool DisplayAvailable() override;
    bool PreviewShown() override;
    void ReturnToEditor() override;
    bool AskToSaveChanges() override;
    bool ProjectSavedDuringRun() override;
    bool ProjectHasFile() override;
    void SaveProject() override;
    void ReportResultFileError(const std::string& message) override;
    void ShowError(const std::string& message) override;

  private:
    TCommandHostWindow& window_;
};

}  // namespace vidlomar
