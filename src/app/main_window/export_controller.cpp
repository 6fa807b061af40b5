/*
 * Runs movie exports, the browser preview and the display or copying of the page's HTML code. A
 * chosen kind is looked up in the exporter registry and its exporter runs with this controller as
 * context, calling back here for builds, pages, questions and messages. The builds started here go
 * through BuildWithProgress, which supplies a progress window when none is given and turns an
 * exception into a message. A page is written from what the build controller holds, so a build
 * comes before its page. Messages and information go to the list set by CollectMessages, if there
 * is one, and otherwise to a hook or a box.
 */
#include "main_window/export_controller.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <exception>
#include <filesystem>

#include "build_console.h"
#include "build_texts.h"
#include "dialogs/std_message.h"
#include "engine/capture_engine.h"
#include "main_window/movie_build_controller.h"
#include "main_window/movie_progress_window.h"
#include "movie_files_export.h"
#include "page_export.h"
#include "paths/file_name.h"
#include "paths/home_folder.h"
#include "preferences/options.h"
#include "scorm_export.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

// The page gets this bare file name, without a folder, so movie and page have to lie in the same
// folder for the page to find its movie.
const char* const kWorkingMovie = "vidlomar.swf";
const char* const kWorkingPage = "vidlomar.htm";

}  // namespace

TExportController::TExportController(QWidget* window, TMovieBuildController& builds,
                                     TCaptureEngine& engine, TOptions& options, Hooks hooks,
                                     QObject* parent)
    : QObject(parent),
      window_(window),
      builds_(builds),
      engine_(engine),
      options_(options),
      hooks_(std::move(hooks)) {
    RegisterExporters(exporters_);
}

// Without the chooseExport hook the command does nothing. On Cancel the hook returns no value, and
// no export starts.
void TExportController::MovieExportExecute() {
    if (!hooks_.chooseExport)
        return;
    if (const std::optional<TExportKind> kind = hooks_.chooseExport())
        ExportMovie(*kind);
}

std::string TExportController::ExportMovie(TExportKind kind) {
    // The registry returns null for a kind that has no exporter. The user is then told so by the
    // kind's name, and the caller gets an empty path.
    TExporter* exporter = exporters_.Find(kind);
    if (!exporter) {
        ShowMessage(
            BuildText("ExportComesLater", TExportChoicePage::EntryName(kind).toStdString()));
        return {};
    }
    // The linked movies are read only after Run, because they belong to the state of the build
    // that the exporter has just made. The page path is handed back as the exporter gave it.
    const TExportResult result = exporter->Run(*this);
    // Movies that a click box or action goes to are files of their own: the
    // user exports them too. The Word document holds no movie.
    if (result.made && kind != TExportKind::Word && !builds_.State().linkedMovies.empty())
        ShowMessage(BuildText("ExportLinkedMovies", builds_.State().linkedMovies));
    return result.pagePath;
}

std::string TExportController::ExportToFiles(const TExportFileOptions& choice, bool projector,
                                             TFMovieProgress* progress) {
    return ExportMovieFiles(*this, choice, projector, progress).pagePath;
}

bool TExportController::MakeProjector(const std::string& swfPath, const std::string& exePath,
                                      bool windowed) {
    // The qualified name is needed: inside the class the member MakeProjector hides the free
    // function of the same name. Only members can pass *this as the export context, since the base
    // class is private.
    return vidlomar::MakeProjector(*this, swfPath, exePath, windowed);
}

bool TExportController::BuildWorkingMovie() {
    // The folder has to exist before the builder writes into it. The file name is joined to
    // HomeFolder() with no separator added, so the folder text must end in one.
    EnsureFolder(HomeFolder());
    return BuildWithProgress(HomeFolder() + kWorkingMovie, BuildTarget::BrowserPreview, nullptr);
}

void TExportController::PreviewinBrowser1Click() {
    const std::string pagePath = HomeFolder() + kWorkingPage;
    // A failed build has already told its error in BuildWithProgress, so this returns without a
    // second message, and the browser does not open a page whose movie was not built.
    if (!BuildWorkingMovie())
        return;
    std::string pageError;
    if (!builds_.WriteMoviePage(PageTemplate::Standard, kWorkingMovie, pagePath, &pageError)) {
        ShowMessage(pageError);
        return;
    }
    OpenFile(pagePath);
}

void TExportController::HTMLCode1Click() {
    const std::optional<std::string> text = WorkingPageText();
    if (!text)
        return;
    // The working page is saved too, as the preview would.
    std::string pageError;
    if (!builds_.WriteMoviePage(PageTemplate::Standard, kWorkingMovie, HomeFolder() + kWorkingPage,
                                &pageError)) {
        ShowMessage(pageError);
        return;
    }
    if (hooks_.showHtmlCode)
        hooks_.showHtmlCode(Text("HtmlCodeHeading"), QString::fromStdString(*text));
}

// The clipboard and the panel heading change only once the text is there; after a failure the
// clipboard keeps what it held.
void TExportController::CopyHTMLtoClipboard1Click() {
    const std::optional<std::string> text = WorkingPageText();
    if (!text)
        return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(*text));
    if (hooks_.showPanel)
        hooks_.showPanel(Text("HtmlCopiedHeading"));
}

std::optional<std::string> TExportController::WorkingPageText() {
    // Width 0 stands for no movie built yet. With any other width the text is made from the build
    // controller's present state, without a new build.
    if (builds_.State().movieWidth == 0) {
        EnsureFolder(HomeFolder());
        if (!BuildWithProgress(HomeFolder() + kWorkingMovie, BuildTarget::BrowserPreview, nullptr))
            return std::nullopt;
    }
    std::string text;
    std::string pageError;
    if (!builds_.MoviePageText(PageTemplate::Standard, kWorkingMovie, &text, &pageError)) {
        ShowMessage(pageError);
        return std::nullopt;
    }
    return text;
}

TFrames& TExportController::Frames() {
    return builds_.Frames();
}

TFrameFiles& TExportController::FrameFiles() {
    return builds_.FrameFiles();
}

bool TExportController::BuildMovie(const std::string& moviePath, BuildTarget target,
                                   TFMovieProgress* progress, bool fullScreenPage,
                                   bool lessonEndMark) {
    // Set on each call, also when false, so the choice of one export does not carry over into the
    // next BuildMovie.
    builds_.SetFullScreenExport(fullScreenPage);
    return BuildWithProgress(moviePath, target, progress, lessonEndMark);
}

void TExportController::ExportScormUnattended(const std::string& packagePath) {
    TStderrProgress progress;
    // Passing a progress object keeps the build from opening a window. The project remembers the
    // package path only when the package was really made.
    if (ExportScormPackage(*this, packagePath, &progress).made)
        engine_.Settings().Project().LastExport = packagePath;
}

const TMovieBuildState& TExportController::Built() const {
    return builds_.State();
}

bool TExportController::WritePage(PageTemplate kind, const std::string& movieFileName,
                                  const std::string& pagePath) {
    std::string pageError;
    if (builds_.WriteMoviePage(kind, movieFileName, pagePath, &pageError))
        return true;
    ShowMessage(pageError);
    return false;
}

std::unique_ptr<TFMovieProgress> TExportController::MakeProgress() {
    if (hooks_.makeProgress)
        return hooks_.makeProgress();
    return std::make_unique<TMovieProgressWindow>(window_);
}

// The hook stores the user's answers into the preferences and the project, so both are read after
// it returns. Without a hook the stored values are used unasked.
std::optional<TExportFileOptions> TExportController::AskFileOptions(bool projector) {
    if (hooks_.askFileOptions && !hooks_.askFileOptions(projector))
        return std::nullopt;
    const TProjectSettings& project = engine_.Settings().Project();
    return TExportFileOptions{
        .FileName = project.ExportFileName.empty() ? project.Name : project.ExportFileName,
        .Directory = options_.ExportDirectory,
        .FullScreen = options_.ExportFullScreen,
        .PocketPC = options_.ExportPocketPC,
        .HTML = options_.ExportHTML,
        .AndView = options_.ExportAndView};
}

std::optional<TExportFileOptions> TExportController::AskScormOptions() {
    if (hooks_.askScormOptions && !hooks_.askScormOptions())
        return std::nullopt;
    const TProjectSettings& project = engine_.Settings().Project();
    return TExportFileOptions{
        .FileName = project.ExportFileName.empty() ? project.Name : project.ExportFileName,
        .Directory = options_.ExportDirectory,
        .FullScreen = false,
        .PocketPC = false,
        .HTML = false,
        .AndView = false};
}

void TExportController::RememberExportFolder(const std::string& folder) {
    options_.ExportDirectory = folder;
    if (hooks_.savePreferences)
        hooks_.savePreferences();
}

std::string TExportController::ExportFolder() const {
    return options_.ExportDirectory;
}

// A missing hook counts as Cancel here, unlike in AskFileOptions, where it means go on with the
// stored values.
bool TExportController::AskFtpSettings() {
    return hooks_.askFtpSettings && hooks_.askFtpSettings();
}

TFTPSettings TExportController::FtpSettings() const {
    return options_.FTP;
}

void TExportController::ShowInformation(const std::string& text) {
    if (collected_) {
        collected_->push_back(text);
        return;
    }
    const QString message = QString::fromStdString(text);
    if (hooks_.showInformation)
        hooks_.showInformation(message);
    else
        TstdMessage::Show(window_, Text("ProductName"), {}, message, {Text("ButtonOk")});
}

// Questions are put even while messages are being collected, because the export needs the answer
// at once. The box returns the index of the pressed button, so 0 is the yes button.
bool TExportController::Confirm(const std::string& title, const std::string& question,
                                const std::string& yesButton) {
    const QString heading = QString::fromStdString(title);
    const QString text = QString::fromStdString(question);
    const QString yes = QString::fromStdString(yesButton);
    if (hooks_.confirm)
        return hooks_.confirm(heading, text, yes);
    // Cancel is the default: a Return pressed by habit sends nothing.
    return TstdMessage::Show(window_, heading, {}, text, {yes, Text("ButtonCancel")}, 1) == 0;
}

std::string TExportController::ShowPanelHeading(const std::string& heading) {
    // Read before the new heading is set, so that the caller can put the old one back later. It is
    // empty when no hook can tell it.
    const std::string before = hooks_.panelHeading ? hooks_.panelHeading().toStdString() : "";
    if (hooks_.showPanel)
        hooks_.showPanel(QString::fromStdString(heading));
    return before;
}

bool TExportController::BuildWithProgress(const std::string& moviePath, BuildTarget target,
                                          TFMovieProgress* progress, bool lessonEndMark) {
    // Owns the window only when the caller gave none; it closes with this method. A makeProgress
    // hook must return an object, as the pointer is used without a test.
    std::unique_ptr<TFMovieProgress> own;
    if (!progress) {
        own = MakeProgress();
        progress = own.get();
    }
    try {
        // A false result is passed on without a message from here; only an exception is turned
        // into one.
        return builds_.Build(moviePath, TFrameRange::WholeMovie(), target, *progress, false,
                             lessonEndMark);
    } catch (const std::exception& failure) {
        ShowMessage(failure.what());
        return false;
    }
}

void TExportController::ShowMessage(const std::string& text) {
    // Collected texts keep their CR line breaks, since the replacement below is done only for
    // showing.
    if (collected_) {
        collected_->push_back(text);
        return;
    }
    // Lists in the texts (the linked movies) break their lines with CR.
    const QString message = QString::fromStdString(text).replace('\r', '\n');
    if (hooks_.showMessage)
        hooks_.showMessage(message);
    else
        TstdMessage::ShowError(window_, message);
}

bool TExportController::OpenFile(const std::string& path) {
    // Built from a local path rather than parsed as a URL, so that characters such as "#" or "%"
    // in a folder name stay part of the path.
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
    if (!hooks_.openUrl)
        return QDesktopServices::openUrl(url);
    // The hook reports no outcome, so the file then counts as opened.
    hooks_.openUrl(url);
    return true;
}

}  // namespace vidlomar
