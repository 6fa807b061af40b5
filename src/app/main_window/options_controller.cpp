/*
 * Runs the program's option and question dialogs one at a time and carries the answers back to the
 * open project and the program's preferences. A command typically builds a fresh TFProjectOptions
 * on the stack, fills one page from the project or `options_`, shows it and blocks in Execute,
 * then stores the page's values if the user accepted. Reading the page has to happen before the
 * method returns, because the dialog goes with it. The rest of the program is reached through
 * `hooks_`, each tested before it is called, so an unset hook simply drops that step. The export
 * questions meet in AskExportFiles, which keeps the answers they share.
 */
#include "main_window/options_controller.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>

#include "editing/caption_defaults.h"
#include "engine/capture_engine.h"
#include "options/about_page.h"
#include "options/caption_page.h"
#include "options/file_options_page.h"
#include "options/ftp_settings_page.h"
#include "options/highlight_box_page.h"
#include "options/movie_info_page.h"
#include "options/movie_start_end_page.h"
#include "options/object_page_fields.h"
#include "options/playback_controls_page.h"
#include "options/project_name_page.h"
#include "options/project_options.h"
#include "options/text_page.h"
#include "paths/home_folder.h"
#include "preferences/options.h"
#include "recording_options_page.h"
#include "recording_setup_page.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

// QString::fromStdString reads its bytes as UTF-8, so names and folders with accented letters
// survive the conversion.
QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// A template because Heading() and Description() are called on the concrete page type; a new page
// needs just those two to be shown this way. `index` must be the slot that holds `page`.
template <class Page>
void ShowOwnPage(TFProjectOptions& dialog, Page* page, int index) {
    dialog.ShowPage(page->Heading(), page->Description(), index);
}

}  // namespace

// `hooks` is taken by value and moved, so the caller's functions are held here for the
// controller's lifetime, and whatever they capture must live as long.
TOptionsController::TOptionsController(QWidget* window, TCaptureEngine& engine, TOptions& options,
                                       Hooks hooks, QObject* parent)
    : QObject(parent),
      window_(window),
      engine_(engine),
      options_(options),
      hooks_(std::move(hooks)) {}

// The common way to run a prepared dialog: true when accepted, false for every other way of
// closing it. Fill the page and set the button texts before calling, as exec() does not return
// until the dialog closes.
bool TOptionsController::Execute(TFProjectOptions& dialog) {
    // Made anew for each dialog, since the connection ends when that dialog is destroyed.
    connect(&dialog, &TFProjectOptions::HelpRequested, this, &TOptionsController::HelpRequested);
    if (hooks_.setEditorKeys)
        hooks_.setEditorKeys(false);
    // Listeners get a pointer to a dialog on the caller's stack, good until the calling command
    // returns; they must not keep it.
    emit DialogOpening(&dialog);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (hooks_.setEditorKeys)
        hooks_.setEditorKeys(true);
    return accepted;
}

// There is nothing to accept here, so the first button is hidden, the second becomes OK and the
// result of Execute is ignored.
void TOptionsController::aboutExecute() {
    TFProjectOptions dialog(window_);
    TAboutPage* page = dialog.AboutPage();
    ShowOwnPage(dialog, page, kAboutPage);
    dialog.Button1()->setVisible(false);
    dialog.Button2()->setText(Text("ButtonOk"));
    Execute(dialog);
}

// A cancel returns before Store, so neither hook runs. An accept marks the project modified
// without comparing old and new values.
void TOptionsController::ProjectDetails1Execute() {
    TFProjectOptions dialog(window_);
    TMovieInfoPage* page = dialog.MovieInfoPage();
    page->Load(engine_.Settings().Project());
    ShowOwnPage(dialog, page, kMovieInfoPage);
    if (!Execute(dialog))
        return;
    // Stored before refreshCaption runs, so a caption built from the project's details sees the
    // new ones.
    page->Store(engine_.Settings().Project());
    if (hooks_.refreshCaption)
        hooks_.refreshCaption();
    if (hooks_.projectModified)
        hooks_.projectModified();
}

void TOptionsController::MovieStartEndExecute() {
    TFProjectOptions dialog(window_);
    TMovieStartEndPage* page = dialog.MovieStartEndPage();
    page->Load(engine_.Settings().Project(), FromUtf8(HomeFolder() + "Preloaders"));
    ShowOwnPage(dialog, page, kMovieStartEndPage);
    dialog.Button1()->setText(Text("ButtonOk"));
    if (!Execute(dialog))
        return;
    page->Store(engine_.Settings().Project());
    if (hooks_.projectModified)
        hooks_.projectModified();
}

void TOptionsController::PlaybackControlsExecute() {
    TFProjectOptions dialog(window_);
    TPlaybackControlsPage* page = dialog.PlaybackControlsPage();
    // The width of frame 1's picture is the capture width. When no size comes back for it, as may
    // happen in a project without frames, the preferred capture width in `options_` stands in.
    const auto size = engine_.FramePictureSize(1);
    const int captureWidthPx = size ? static_cast<int>(size->Width) : options_.xSize;
    page->Load(engine_.Settings().Project(), FromUtf8(engine_.Folders().GraphicsFolder()),
               captureWidthPx);
    ShowOwnPage(dialog, page, kPlaybackControlsPage);
    dialog.Button1()->setText(Text("ButtonOk"));
    const bool accepted = Execute(dialog);
    if (accepted) {
        page->Store(engine_.Settings().Project());
        if (hooks_.projectModified)
            hooks_.projectModified();
    }
    // Reached after a cancel as well as an accept, which is why the result is kept in a variable
    // instead of returning early.
    engine_.UserFlags().SetCompleteRebuild(true);
}

void TOptionsController::RecordingOptions1Execute() {
    TFProjectOptions dialog(window_);
    auto* page = new TRecordingOptionsPage;
    // This page is made here and not fetched from the dialog, so it must be put in its slot before
    // ShowOwnPage asks for that index.
    dialog.SetPage(kRecordingOptionsPage, page);
    // Designated initializers must follow the order in which the fields are declared. A new option
    // has to be added here and to the copying after the dialog, or it will not make the round
    // trip.
    page->SetOptions({.CameraSounds = options_.CameraSounds,
                      .MouseSounds = options_.MouseSounds,
                      .AutoCapture = options_.AutoCapture,
                      .KeystrokeCapture = options_.KeystrokeCapture,
                      .ResizeRepos = options_.ResizeRepos,
                      .HideCapture = options_.HideCapture});
    ShowOwnPage(dialog, page, kRecordingOptionsPage);
    if (!Execute(dialog))
        return;
    const TRecordingOptions chosen = page->Options();
    options_.CameraSounds = chosen.CameraSounds;
    options_.MouseSounds = chosen.MouseSounds;
    options_.AutoCapture = chosen.AutoCapture;
    options_.KeystrokeCapture = chosen.KeystrokeCapture;
    options_.ResizeRepos = chosen.ResizeRepos;
    options_.HideCapture = chosen.HideCapture;
    if (hooks_.savePreferences)
        hooks_.savePreferences();
}

// Nothing is kept in the project or the preferences: the setup goes to the caller, and a cancel
// gives an empty optional.
std::optional<TRecordingSetup> TOptionsController::AskRecordingSetup(bool newMovie) {
    TFProjectOptions dialog(window_);
    auto* page = new TRecordingSetupPage(newMovie ? TRecordingSetupPage::NewMovie
                                                  : TRecordingSetupPage::IntoProject);
    dialog.SetPage(kCaptureOptionsPage, page);
    ShowOwnPage(dialog, page, kCaptureOptionsPage);
    if (!Execute(dialog))
        return std::nullopt;
    return page->Setup();
}

// `name` and `description` are both input and output: they fill the page, and they are overwritten
// only on an accept, so after false the caller still has its own text.
bool TOptionsController::AskProjectDetails(std::string& name, std::string& description) {
    TFProjectOptions dialog(window_);
    TProjectNamePage* page = dialog.ProjectNamePage();
    page->Load(FromUtf8(name), FromUtf8(description),
               FromUtf8(engine_.Settings().Project().Folder));
    ShowOwnPage(dialog, page, kProjectNamePage);
    if (!Execute(dialog))
        return false;
    name = page->Name().toStdString();
    description = page->ProjectDescription().toStdString();
    return true;
}

// Three answers in one optional: true to crop, false to resize, empty when the dialog was closed
// without choosing. Callers must test for a value first, because an optional holding false still
// counts as set.
std::optional<bool> TOptionsController::AskCropOrResize() {
    TFProjectOptions dialog(window_);
    bool resize = false;
    // ShowMessagePage returns false both for the second button and for closing the window, so the
    // click itself is noted to tell resize from no answer. It must be connected before the page
    // runs.
    connect(dialog.Button2(), &QPushButton::clicked, &dialog, [&resize] { resize = true; });
    // ShowMessagePage runs the dialog itself, so the announcement and the editor key switching
    // that Execute would do are done here around it.
    emit DialogOpening(&dialog);
    if (hooks_.setEditorKeys)
        hooks_.setEditorKeys(false);
    const bool crop = dialog.ShowMessagePage(Text("FitTitle"), Text("FitSubtitle"),
                                             Text("FitResize"), Text("FitCrop"), Text("FitText"));
    if (hooks_.setEditorKeys)
        hooks_.setEditorKeys(true);
    if (crop)
        return true;
    if (resize)
        return false;
    return std::nullopt;
}

std::optional<TExportKind> TOptionsController::ChooseExport() {
    TFProjectOptions dialog(window_);
    TExportChoicePage* page = dialog.ExportChoicePage();
    ShowOwnPage(dialog, page, kExportChoicePage);
    dialog.Button1()->setText(Text("ButtonNext"));
    if (!Execute(dialog))
        return std::nullopt;
    return page->Choice();
}

// Offers a file name and a folder, then keeps the accepted name in the project. The name is the
// last export's; if that is empty or "untitled" and the project has a file, the file's name
// without its last extension, so "tour.v2.abc" gives "tour.v2"; if still empty, the project's
// name.
bool TOptionsController::AskFileOptions(bool projector) {
    TProjectSettings& project = engine_.Settings().Project();
    std::string fileName = project.ExportFileName;
    if ((fileName.empty() || fileName == "untitled") && !engine_.ProjectFile().Path().empty())
        fileName =
            QFileInfo(FromUtf8(engine_.ProjectFile().Path())).completeBaseName().toStdString();
    if (fileName.empty())
        fileName = project.Name;
    const std::string& last = project.LastExport;
    // Cuts the last export down to its folder, slash included: "/out/web/demo.swf" has its last
    // slash at 8, so nine characters remain, "/out/web/". Without a slash, rfind gives npos, npos
    // + 1 wraps to 0 and the folder is empty.
    const std::string folder =
        last.empty() ? options_.ExportDirectory : last.substr(0, last.rfind('/') + 1);
    const std::optional<TExportFileOptions> chosen =
        AskExportFiles(fileName, folder, projector ? TFilesFor::Projector : TFilesFor::OneMovie);
    if (!chosen)
        return false;
    project.ExportFileName = chosen->FileName;
    return true;
}

// Chooses the name and folder by the same rules as AskFileOptions. The pass mark and the
// completion setting are stored inside AskExportFiles, which leaves just the file name to keep
// here.
bool TOptionsController::AskScormOptions() {
    TProjectSettings& project = engine_.Settings().Project();
    std::string fileName = project.ExportFileName;
    if ((fileName.empty() || fileName == "untitled") && !engine_.ProjectFile().Path().empty())
        fileName =
            QFileInfo(FromUtf8(engine_.ProjectFile().Path())).completeBaseName().toStdString();
    if (fileName.empty())
        fileName = project.Name;
    const std::string& last = project.LastExport;
    const std::string folder =
        last.empty() ? options_.ExportDirectory : last.substr(0, last.rfind('/') + 1);
    const std::optional<TExportFileOptions> chosen =
        AskExportFiles(fileName, folder, TFilesFor::ScormPackage);
    if (!chosen)
        return false;
    project.ExportFileName = chosen->FileName;
    return true;
}

// The one file options page behind the single movie, projector, SCORM and several-movies exports;
// `use` decides which parts of it are shown and which answers are kept. On a cancel, project and
// preferences stay as they were. The file name is returned and not stored, so the caller decides
// whether to keep it.
std::optional<TExportFileOptions> TOptionsController::AskExportFiles(const std::string& fileName,
                                                                     const std::string& folder,
                                                                     TFilesFor use) {
    const bool severalMovies = use == TFilesFor::SeveralMovies;
    TFProjectOptions dialog(window_);
    TFileOptionsPage* page = dialog.FileOptionsPage();
    page->Load({.FileName = fileName,
                .Directory = folder,
                .FullScreen = options_.ExportFullScreen,
                .PocketPC = options_.ExportPocketPC,
                .HTML = options_.ExportHTML,
                .AndView = options_.ExportAndView});
    if (severalMovies)
        page->HideFileName();
    if (use == TFilesFor::Projector)
        page->ForProjector();
    TProjectSettings& project = engine_.Settings().Project();
    const bool scorm = use == TFilesFor::ScormPackage;
    if (scorm)
        page->ForScorm(project.ScormPassMark, project.ScormCompletedAtEnd);
    ShowOwnPage(dialog, page, kFileOptionsPage);
    if (!Execute(dialog))
        return std::nullopt;
    const TExportFileOptions chosen = page->Options();
    // The folder is remembered for every kind of export, so it comes before the SCORM branch
    // returns.
    options_.ExportDirectory = chosen.Directory;
    if (scorm) {
        // The page boxes were not asked: the preferences keep theirs.
        const bool changed = project.ScormPassMark != page->PassMark() ||
                             project.ScormCompletedAtEnd != page->CompletedAtEnd();
        // The comparison above has to come before these assignments; afterwards both sides would
        // be equal and the project would never be marked modified.
        project.ScormPassMark = page->PassMark();
        project.ScormCompletedAtEnd = page->CompletedAtEnd();
        if (changed && hooks_.projectModified)
            hooks_.projectModified();
        if (hooks_.savePreferences)
            hooks_.savePreferences();
        return chosen;
    }
    options_.ExportFullScreen = chosen.FullScreen;
    options_.ExportPocketPC = chosen.PocketPC;
    options_.ExportHTML = chosen.HTML;
    // A hidden box is not the user's answer.
    if (!severalMovies)
        options_.ExportAndView = chosen.AndView;
    if (hooks_.savePreferences)
        hooks_.savePreferences();
    return chosen;
}

// The connection settings go to the preferences and the file name to the project, both only on an
// accept.
bool TOptionsController::AskFtpSettings() {
    TFProjectOptions dialog(window_);
    TFtpSettingsPage* page = dialog.FtpSettingsPage();
    TProjectSettings& project = engine_.Settings().Project();
    // Starts from the export name, or the project's name when that is empty. The "untitled" test
    // below therefore applies to whichever of the two was taken.
    std::string fileName = project.ExportFileName.empty() ? project.Name : project.ExportFileName;
    // An untitled movie is offered under its project file's name.
    if (fileName == "untitled" && !engine_.ProjectFile().Path().empty())
        fileName =
            QFileInfo(FromUtf8(engine_.ProjectFile().Path())).completeBaseName().toStdString();
    page->Load(options_.FTP, FromUtf8(fileName));
    ShowOwnPage(dialog, page, kFtpSettingsPage);
    // In a Qt button text the ampersand makes the letter after it the keyboard shortcut, here the
    // first letter of the caption.
    dialog.Button1()->setText("&" + Text("ButtonOk"));
    if (!Execute(dialog))
        return false;
    options_.FTP = page->Settings();
    project.ExportFileName = page->FileName().toStdString();
    if (hooks_.savePreferences)
        hooks_.savePreferences();
    return true;
}

// The name is passed empty because the file name field is hidden for several movies; the useful
// part of the answer is the folder and the format choices.
std::optional<TExportFileOptions> TOptionsController::AskMultiExportFolder(
    const std::string& folder) {
    return AskExportFiles({}, folder, TFilesFor::SeveralMovies);
}

// Accepting this dialog means copying: the first button is the copy button, and the second closes
// without touching the clipboard.
void TOptionsController::ShowHtmlCode(const QString& title, const QString& text) {
    TFProjectOptions dialog(window_);
    TTextPage* page = dialog.TextPage();
    page->Load(title, Text("HtmlCodeText"), text, false);
    ShowOwnPage(dialog, page, kTextPage);
    QPushButton* copy = dialog.Button1();
    // The caption is set before the width is measured, since sizeHint() depends on the text: a
    // hint of 140 gives a minimum width of 170.
    copy->setText(Text("ButtonCopyToClipboard"));
    // Wider than its caption needs, as the dialog has always shown it.
    copy->setMinimumWidth(copy->sizeHint().width() + 30);
    dialog.Button2()->setText(Text("ButtonFinish"));
    if (Execute(dialog))
        QGuiApplication::clipboard()->setText(text);
}

// Opens the page that suits object `name` and reports how it ended. Besides the result, an
// accepted caption or highlight box leaves its look behind as the starting point for later ones.
TPropertiesResult TOptionsController::ObjectPropertiesExecute(const QString& name,
                                                              const TObjectPageContext& context) {
    // Copied because the caller's context is const. The four fields set below come from the
    // project, its folders and the preferences, and replace whatever the caller put in them.
    TObjectPageContext pageContext = context;
    const TProjectSettings& project = engine_.Settings().Project();
    pageContext.imagesFolder = FromUtf8(engine_.Folders().ImagesFolder());
    pageContext.captionSpeed = project.CaptionSpeed;
    pageContext.captionIndent = project.Indent;
    pageContext.autoSizeCaptions = options_.AutoSizeCaptions;
    TFProjectOptions dialog(window_);
    // With no page for the object the method leaves before Execute, so no dialog appears,
    // DialogOpening is not emitted and the editor keys stay on.
    if (!dialog.OpenObjectPage(name, pageContext))
        return TPropertiesResult::NoPage;
    if (!Execute(dialog))
        return TPropertiesResult::Cancelled;
    // The page current at closing decides what is kept. A caption page that stored nothing is
    // passed over, so defaults are not taken from an unconfirmed caption.
    if (dialog.CurrentPage() == kCaptionTextPage && dialog.CaptionPage()->Confirmed().Stored)
        KeepConfirmedCaption(dialog.CaptionPage()->Confirmed());
    if (dialog.CurrentPage() == kHighlightBoxPage) {
        // The confirmed box's look is the look of the next new box.
        const THighlightDefaultsChange& change = dialog.HighlightBoxPage()->HighlightDefaults();
        // The four values take effect in memory on every accept, while the preferences are saved
        // only if the page asks for it.
        options_.HighlightColor = change.Defaults.FrameColour;
        options_.HighlightFill = change.Defaults.Transparency;
        options_.HighlightFrameWidth = change.Defaults.FrameWidth;
        options_.HighlightFillColor = change.Defaults.FillColour;
        if (change.WritePreferences && hooks_.savePreferences)
            hooks_.savePreferences();
    }
    return TPropertiesResult::Accepted;
}

// Spreads a confirmed caption's settings to the project, the defaults for new movies and, through
// captionConfirmed, whoever tracks the last alignment and style.
void TOptionsController::KeepConfirmedCaption(const TConfirmedCaption& caption) {
    // Must stay first: the font name and size copied into MovieDefaults below are read from the
    // project, not from `caption`.
    KeepProjectCaptionTextStyle(engine_.Settings(), caption.CaptionFont);
    TProjectSettings& project = engine_.Settings().Project();
    project.Indent = caption.Indent;
    // The next new movie's caption font is this project's.
    options_.MovieDefaults.FontName = project.Font;
    options_.MovieDefaults.FontSize = project.FontSize;
    if (hooks_.savePreferences)
        hooks_.savePreferences();
    if (hooks_.captionConfirmed)
        hooks_.captionConfirmed(static_cast<int>(caption.Alignment),
                                FromUtf8(caption.NewCaptionStyle));
}

// True only for the OK button; Cancel and closing the window both give false, so callers can treat
// false as leaving things alone. Like AskCropOrResize it goes round Execute, and so it connects
// HelpRequested itself.
bool TOptionsController::AskQuestion(const QString& title, const QString& subtitle,
                                     const QString& text) {
    TFProjectOptions dialog(window_);
    connect(&dialog, &TFProjectOptions::HelpRequested, this, &TOptionsController::HelpRequested);
    if (hooks_.setEditorKeys)
        hooks_.setEditorKeys(false);
    emit DialogOpening(&dialog);
    const bool ok =
        dialog.ShowMessagePage(title, subtitle, Text("ButtonCancel"), Text("ButtonOk"), text);
    if (hooks_.setEditorKeys)
        hooks_.setEditorKeys(true);
    return ok;
}

}  // namespace vidlomar
