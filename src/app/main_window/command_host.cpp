/*
 * Carries out the command line's requests on the window interface, turning std::string arguments
 * into QString where the window takes one. Many requests are one forwarded call, but opening by
 * prefix chains a selection and an open, and installing a plug-in does its own unpacking with a
 * panel notice before and a message box after. Errors met here end in the same error box, parented
 * to the window's dialog parent.
 */
#include "main_window/command_host.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <exception>

#include "archive/backup_archive.h"
#include "dialogs/std_message.h"
#include "paths/home_folder.h"
#include "strings/ui_text.h"
#include "vidlomar_application.h"

namespace vidlomar {

// A folder of that name does not count as a file, so the answer for it is false.
bool TMainWindowCommandHost::FileExists(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).isFile();
}

void TMainWindowCommandHost::DeleteFile(const std::string& path) {
    QFile::remove(QString::fromStdString(path));
}

void TMainWindowCommandHost::RestoreBackup(const std::string& archive) {
    window_.RestoreArchive(QString::fromStdString(archive));
}

void TMainWindowCommandHost::InstallPlugin(const std::string& archive, TPluginTarget target) {
    // No plug-in writes into the system's folders; such archives were made
    // for another system.
    if (target == TPluginTarget::System) {
        TstdMessage::ShowError(window_.DialogParent(), Text("PluginSystemRefused"));
        return;
    }
    window_.ShowPanel(Text("PluginInstalling"));
    // The local event loop runs for 500 ms so that the panel's new heading can be painted before
    // the unpacking blocks the GUI thread. User input is held back meanwhile, so no click can
    // start another command in between.
    QEventLoop pause;
    QTimer::singleShot(500, &pause, &QEventLoop::quit);
    pause.exec(QEventLoop::ExcludeUserInputEvents);

    // System has returned above, so a target other than Graphics goes to "images/" under the home
    // folder.
    const std::string folder =
        HomeFolder() + (target == TPluginTarget::Graphics ? "graphics/" : "images/");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Read before EnsureFolder, which may create the folder; afterwards a new folder could not be
    // told from one that was already there.
    const bool folderExisted = QFileInfo::exists(QString::fromStdString(folder));
    try {
        if (!EnsureFolder(folder))
            throw TArchiveError("Cannot write to archive", folder);
        RestoreBackupArchive(archive, folder);
    } catch (const std::exception& error) {
        // A refused plug-in leaves no folder of its own behind.
        if (!folderExisted)
            QDir().rmdir(QString::fromStdString(folder));
        // Override cursors stack up, so each way out takes back the one set above, and does so
        // before its message box opens; otherwise the box would show the wait cursor.
        QApplication::restoreOverrideCursor();
        window_.ShowPanel(Text("WelcomeHeading").trimmed());
        TstdMessage::ShowError(window_.DialogParent(), QString::fromUtf8(error.what()));
        return;
    }
    QApplication::restoreOverrideCursor();
    window_.ShowPanel(Text("PluginInstalled"));
    TstdMessage::Show(window_.DialogParent(), Text("ProductName"), {},
                      Text("PluginInstalledMessage"), {Text("ButtonOk")});
}

void TMainWindowCommandHost::RestrictWindow() {
    window_.RestrictWindow();
}

// False when no caption matches, when the selected item yields no project file, or when the window
// does not open the file. With several files selected, only the first is opened.
bool TMainWindowCommandHost::OpenProjectByPrefix(const std::string& prefix) {
    if (!window_.SelectProjectByPrefix(QString::fromStdString(prefix)))
        return false;
    const QStringList files = window_.SelectedProjectFiles();
    return !files.isEmpty() && window_.OpenProject(files.first());
}

void TMainWindowCommandHost::ShowMainWindow() {
    window_.ShowAtStart();
}

void TMainWindowCommandHost::CheckOutputPath(const std::string& path) {
    window_.CheckOutputPath(path);
}

void TMainWindowCommandHost::ExportMovieUnattended(const std::string& outputPath) {
    window_.ExportMovieUnattended(outputPath);
}

void TMainWindowCommandHost::ExportScormUnattended(const std::string& packagePath) {
    window_.ExportScormUnattended(packagePath);
}

void TMainWindowCommandHost::CloseProject() {
    window_.CloseProject();
}

void TMainWindowCommandHost::CloseProgram() {
    window_.CloseProgram();
}

bool TMainWindowCommandHost::StartNewRecording(const std::string& projectFile,
                                               const std::string& movieName) {
    return window_.StartNewRecording(projectFile, movieName);
}

bool TMainWindowCommandHost::DisplayAvailable() {
    return !TVidlomarApplication::PlatformWithoutDisplay();
}

// With no preview ever reported as shown, ReturnToEditor has nothing to leave and stays empty.
bool TMainWindowCommandHost::PreviewShown() {
    return false;
}

void TMainWindowCommandHost::ReturnToEditor() {}

bool TMainWindowCommandHost::AskToSaveChanges() {
    return window_.AskToSaveChanges();
}

bool TMainWindowCommandHost::ProjectSavedDuringRun() {
    return window_.ProjectSavedDuringRun();
}

bool TMainWindowCommandHost::ProjectHasFile() {
    return window_.ProjectHasFile();
}

void TMainWindowCommandHost::SaveProject() {
    window_.SaveProject();
}

void TMainWindowCommandHost::ReportResultFileError(const std::string& message) {
    ShowError(message);
}

void TMainWindowCommandHost::ShowError(const std::string& message) {
    TstdMessage::ShowError(window_.DialogParent(), QString::fromStdString(message));
}

}  // namespace vidlomar
