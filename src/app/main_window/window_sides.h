/*
 * Adapts the main window and its controllers to the three interfaces through which commands, the
 * command line and a build talk to them. The classes keep references and mostly forward each call
 * to the part that does the work. Only TWindowProjectUi holds state of its own: the edit history
 * it informs, the thumbnail callback and whether it has set a wait cursor. Its opening and closing
 * calls have an order, as ProjectOpening sets the cursor that ProjectOpened or EndBusy takes back.
 */
#pragma once
// The sides through which the window's parts reach it: the project commands'
// questions and what the window shows as a project opens and closes, the
// command line's host, and a build. Only the main window makes them.

#include <QApplication>
#include <QMainWindow>
#include <QStackedWidget>
#include <array>
#include <functional>
#include <string>
#include <utility>

#include "commands/project_commands.h"
#include "commands/project_ui.h"
#include "dialogs/std_message.h"
#include "engine/capture_engine.h"
#include "main_window/command_host.h"
#include "main_window/edit_history.h"
#include "main_window/export_controller.h"
#include "main_window/main_window.h"
#include "main_window/main_window_ui.h"
#include "main_window/movie_build_controller.h"
#include "main_window/options_controller.h"
#include "main_window/project_list_controller.h"
#include "main_window/recent_projects_menu.h"
#include "main_window/recording_controller.h"
#include "strings/ui_text.h"

namespace vidlomar {

// The project commands' questions, asked with the program's message box, and
// what the window shows as a project opens and closes.
class TWindowProjectUi final : public TProjectUi {
  public:
    // Everything taken by reference is kept as a reference, so it must outlive this object; only
    // the product name and the callback are moved in. The history and the thumbnail callback are
    // set later through their own setters.
    TWindowProjectUi(QMainWindow& window, const TMainWindowUi& ui, QString productName,
                     TProjectListController& projects, const TCaptureEngine& engine,
                     std::array<std::string, 5>& recentProjects, TOptionsController& options,
                     std::function<void(bool)> projectOpen)
        : window_(window),
          ui_(ui),
          productName_(std::move(productName)),
          projects_(projects),
          engine_(engine),
          recentProjects_(recentProjects),
          options_(options),
          projectOpen_(std::move(projectOpen)) {}
    void ShowMessage(const std::string& text) override {
        TstdMessage::Show(&window_, productName_, {}, QString::fromStdString(text),
                          {Text("ButtonOk")});
    }
    bool AskProjectDetails(std::string& name, std::string& description) override {
        return options_.AskProjectDetails(name, description);
    }
    bool Confirm(const std::string& text) override {
        // The first button, OK, is answer 0; anything else counts as a refusal.
        return TstdMessage::Show(&window_, productName_, {}, QString::fromStdString(text),
                                 {Text("ButtonOk"), Text("ButtonCancel")}) == 0;
    }
    TSaveChangesAnswer AskSaveChanges(const std::string& text) override {
        // The answers follow the order of the buttons. The default takes in Cancel and any result
        // that is no button's place, so an unclear answer never turns into saving or discarding.
        switch (TstdMessage::Show(&window_, productName_, {}, QString::fromStdString(text),
                                  {Text("ButtonYes"), Text("ButtonNo"), Text("ButtonCancel")})) {
            case 0:
                return TSaveChangesAnswer::Yes;
            case 1:
                return TSaveChangesAnswer::No;
            default:
                return TSaveChangesAnswer::Cancel;
        }
    }
    void ProjectListChanged(const std::string& projectName) override {
        // The list is filled again before the selection, so that a project just added can be found
        // in it.
        projects_.FillProjectList();
        projects_.SelectByPrefix(QString::fromStdString(projectName));
    }
    void ProjectOpening(const std::string& projectName) override {
        // The project open until now is let go.
        if (history_)
            history_->ProjectClosed();
        // Passes the caller's own array of five names, not a copy, and does so before the project
        // has opened.
        RememberRecentProject(recentProjects_, projectName);
        // Qt keeps override cursors on a stack, so each one set needs one restore. busy_ remembers
        // that this one is still owed.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        busy_ = true;
    }
    void ProjectOpened() override {
        if (history_)
            history_->ProjectOpened();
        // The cursor is restored before the page is shown and before projectOpen_ turns on the
        // commands that need an open project.
        EndBusy();
        RefreshCaption();
        ui_.pages->setCurrentWidget(ui_.projectPage);
        projectOpen_(true);
    }
    void ProjectSaved() override {
        if (history_)
            history_->ProjectSaved();
    }
    void ProjectClosed() override {
        if (history_)
            history_->ProjectClosed();
        // The commands on the open project are told first, then the start page comes up.
        projectOpen_(false);
        ShowProjectPage();
    }
    void RefreshCaption() {
        // The display name is read from the engine at each call, so this has to run again whenever
        // the project file changes.
        window_.setWindowTitle(productName_ + " - " +
                               QString::fromStdString(engine_.ProjectFile().ProjectDisplayName()));
    }
    // The start page, its side panel welcoming.
    void ShowProjectPage() {
        ui_.pages->setCurrentWidget(ui_.projectPage);
        projects_.ShowWelcome();
    }
    bool RebuildThumbnails(int frameCount) override {
        // With no callback set the answer is true, so the caller goes on as if the rebuild had
        // succeeded. Otherwise the callback's own result is passed back.
        return !rebuildThumbnails_ || rebuildThumbnails_(frameCount);
    }
    void SetThumbnailRebuild(std::function<bool(int)> rebuild) {
        rebuildThumbnails_ = std::move(rebuild);
    }
    void EndBusy() {
        // Restores only a cursor set by ProjectOpening. A second call finds busy_ false and leaves
        // the cursor stack alone, so it cannot remove one that other code has set. It is public so
        // that an opening which never reaches ProjectOpened can be ended too.
        if (busy_)
            QApplication::restoreOverrideCursor();
        busy_ = false;
    }
    // Takes no ownership. Null is allowed and simply means that no history is told about opening,
    // saving and closing.
    void SetHistory(TEditHistory* history) { history_ = history; }

  private:
    QMainWindow& window_;
    const TMainWindowUi& ui_;
    // The name is held by value, so titles and message boxes do not depend on the string passed
    // in.
    const QString productName_;
    TProjectListController& projects_;
    const TCaptureEngine& engine_;
    std::array<std::string, 5>& recentProjects_;
    TOptionsController& options_;
    // The commands on the open project follow whether one is open.
    std::function<void(bool)> projectOpen_;
    // Each use tests it first, as project calls may arrive before a history is set.
    TEditHistory* history_ = nullptr;
    std::function<bool(int)> rebuildThumbnails_;
    bool busy_ = false;
};

// The command line's host reaches the window's parts through this side only.
class TWindowCommandSide final : public TCommandHostWindow {
  public:
    // Only stores references: the window and all the controllers named here must live at least as
    // long as this object.
    TWindowCommandSide(TMainWindow& window, TProjectListController& projects,
                       TProjectCommands& commands, TMovieBuildController& builds,
                       TExportController& exports, TRecordingController& recording,
                       const TCaptureEngine& engine)
        : window_(window),
          projects_(projects),
          commands_(commands),
          builds_(builds),
          exports_(exports),
          recording_(recording),
          engine_(engine) {}
    QWidget* DialogParent() override { return &window_; }
    // Passes the heading alone; the build side further down hands over a text as well.
    void ShowPanel(const QString& heading) override { window_.ShowPanel(heading); }
    void RestrictWindow() override { window_.RestrictWindow(); }
    void ShowAtStart() override { window_.ShowAtStart(); }
    void CloseProgram() override { window_.CloseProgram(); }
    bool SelectProjectByPrefix(const QString& prefix) override {
        // The result of the search goes back unchanged, so the host can tell a prefix that matched
        // from one that did not.
        return projects_.SelectByPrefix(prefix);
    }
    QStringList SelectedProjectFiles() override { return projects_.SelectedProjectFiles(); }
    bool OpenProject(const QString& projectFile) override {
        return window_.OpenProject(projectFile);
    }
    // Goes straight to the project commands, while the window's OpenProject handles the opening;
    // the two are not a pair on one object.
    void CloseProject() override { commands_.Close(); }
    void RestoreArchive(const QString& archive) override { projects_.RestoreArchive(archive); }
    void CheckOutputPath(const std::string& path) override { builds_.CheckOutputPath(path); }
    void ExportMovieUnattended(const std::string& outputPath) override {
        // Movies go out through the build controller and SCORM packages through the export
        // controller, so a change to one unattended run does not reach the other.
        builds_.ExportUnattended(outputPath);
    }
    void ExportScormUnattended(const std::string& packagePath) override {
        exports_.ExportScormUnattended(packagePath);
    }
    bool StartNewRecording(const std::string& projectFile, const std::string& movieName) override {
        // Both names may be empty, and the result tells the host whether the recording was
        // started.
        return recording_.StartNewRecording(projectFile, movieName);
    }
    bool AskToSaveChanges() override { return commands_.AskToSaveChanges(); }
    bool ProjectSavedDuringRun() override { return commands_.SavedDuringRun(); }
    // An empty path means that the project has no file yet; the path alone is tested, not whether
    // the file is on disk.
    bool ProjectHasFile() override { return !engine_.ProjectFile().Path().empty(); }
    void SaveProject() override { commands_.Save(); }

  private:
    TMainWindow& window_;
    TProjectListController& projects_;
    TProjectCommands& commands_;
    TMovieBuildController& builds_;
    TExportController& exports_;
    TRecordingController& recording_;
    // Held as const: this side only reads the project's path, and changes go through the
    // controllers.
    const TCaptureEngine& engine_;
};

// A build reaches the window through this side only.
class TWindowBuildSide final : public TBuildWindow {
  public:
    // Explicit, so that a main window is not turned into a build side by accident in a call.
    explicit TWindowBuildSide(TMainWindow& window) : window_(window) {}
    QWidget* Widget() override { return &window_; }
    QString ProductName() const override { return window_.ProductName(); }
    void ShowPanel(const QString& heading, const QString& text) override {
        window_.ShowPanel(heading, text);
    }
    void HandleException(const std::string& message) override { window_.HandleException(message); }
    // Asked of the window at each call rather than stored, so a build sees the present state.
    bool CommandLineRun() const override { return window_.CommandLineRun(); }

  private:
    TMainWindow& window_;
};

}  // namespace vidlomar
