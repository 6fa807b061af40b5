#pragma once
// The start page: the project list with its side panel, and the commands on
// the listed projects (open, rename, delete, backup, restore, clean-up). The
// list's content comes from the store (projectlist/project_list.h); opening
// and new recordings are handed to the window through the signals.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QWidget;

namespace vidlomar {

class TCaptureEngine;
struct TOptions;

class TProjectListController : public QObject {
    Q_OBJECT
  public:
    struct Widgets {
        QWidget* window = nullptr;  // parent of the dialogs and message boxes
        QListWidget* projects = nullptr;
        QLabel* panelTitle = nullptr;
        QLabel* panelText = nullptr;
        QLabel* exportMultipleLink = nullptr;
        QProgressBar* progress = nullptr;
    };
    // `savePreferences` is called after a preference (BackupDir) changed.
    TProjectListController(const Widgets& widgets, TCaptureEngine& engine, TOptions& options,
                           std::function<void()> savePreferences, QObject* parent = nullptr);

    void FillProjectList();
    bool Contains(const QString& caption) const;
    // Selects the first project whose caption begins with `prefix`, letter
    // case ignored; false when none does.
    bool SelectByPrefix(const QString& prefix);
    void SetDetailView(bool detailView);
    // The project files of the selected project items, in list order.
    QStringList SelectedProjectFiles() const;

    // Handlers of the page and its commands.
    void projectsSelectItem();
    void projectsDblClick(QListWidgetItem* item);
    void openItemTriggered();
    void renameProjectItemTriggered();
    void deleteProjectItemTriggered();
    void backupItemTriggered();
    void restoreItemTriggered();
    // Asks for a presentation or PDF and imports it as a new project of
    // frames of the capture size; then lists, selects and opens it.
    void ImportDocument();
    // Restores `archive` (also a ".sqz" given on the command line).
    void RestoreArchive(const QString& archive);
    void cleanUpItemTriggered();
    // Rebuilds the frame rows of the open project of one frame.
    void recoverItemTriggered();
    void ShowWelcome();

  signals:
    void OpenProjectRequested(const QString& projectFile);
    void NewMovieRequested();
    void ImportRequested();
    void ProjectDeleted(const QString& caption);
    void SaveRequested();
    // The open project gained frame rows; the editor refreshes its pages.
    void FramesRecovered();

  private:
    void projectsEdited(QListWidgetItem* item);
    QListWidgetItem* FirstSelectedProject() const;
    void ShowMessage(const QString& text);
    // Runs `work` under the busy cursor with the progress bar shown.
    void WithProgress(const QString& heading, const std::function<void()>& work);
    void ReportProgress(int percent);

    Widgets ui_;
    TCaptureEngine& engine_;
    TOptions& options_;
    std::function<void()> savePreferences_;
    bool filling_ = false;
};

}  // namespace vidlomar
