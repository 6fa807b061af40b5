#include "main_window/command_host.h"

#include <QFile>
#include <QFileInfo>

#include "dialogs/std_message.h"
#include "main_window/main_window.h"
#include "main_window/project_list_controller.h"
#include "strings/string_table.h"

namespace vidlomar {
namespace {
QString Text(const char* key) {
    return QString::fromStdString(Str(key));
}
}  // namespace

bool TMainWindowCommandHost::FileExists(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).isFile();
}

void TMainWindowCommandHost::DeleteFile(const std::string& path) {
    QFile::remove(QString::fromStdString(path));
}

void TMainWindowCommandHost::NotAvailable() {
    TstdMessage::Show(&window_, window_.ProductName(), {}, Text("FeatureNotAvailable"),
                      {Text("ButtonOk")});
}

void TMainWindowCommandHost::RestoreBackup(const std::string&) {
    NotAvailable();
}

void TMainWindowCommandHost::InstallPlugin(const std::string&, TPluginTarget) {
    NotAvailable();
}

void TMainWindowCommandHost::RestrictWindow() {
    window_.RestrictWindow();
}

bool TMainWindowCommandHost::OpenProjectByPrefix(const std::string& prefix) {
    // Opening a project arrives with the project files; selecting it is all
    // that can be done now.
    return window_.ProjectList().SelectByPrefix(QString::fromStdString(prefix));
}

void TMainWindowCommandHost::ShowMainWindow() {
    window_.ShowAtStart();
}

void TMainWindowCommandHost::ExportMovieUnattended(const std::string&) {}

void TMainWindowCommandHost::CloseProject() {}

void TMainWindowCommandHost::CloseProgram() {
    window_.CloseProgram();
}

bool TMainWindowCommandHost::StartNewRecording(const std::string&, const std::string&) {
    return false;
}

bool TMainWindowCommandHost::PreviewShown() {
    return false;
}

void TMainWindowCommandHost::ReturnToEditor() {}

bool TMainWindowCommandHost::AskToSaveChanges() {
    return true;
}

bool TMainWindowCommandHost::ProjectSavedDuringRun() {
    return false;
}

bool TMainWindowCommandHost::ProjectHasFile() {
    return false;
}

void TMainWindowCommandHost::SaveProject() {}

void TMainWindowCommandHost::ReportResultFileError(const std::string& message) {
    TstdMessage::ShowError(&window_, QString::fromStdString(message));
}

}  // namespace vidlomar
