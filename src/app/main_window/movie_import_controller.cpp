/*
 * Runs the import commands from the menu click to the committed edit. A command settles on a
 * source, AppendOrImport or AppendPresentation wraps it as a TMovieImport, and both hand that to
 * Run, which first stages the material under the progress window and then commits it inside one
 * edit step. The progress callbacks pump the event loop, so busy_ keeps a second import from
 * starting meanwhile. The callbacks in parts_ tie the work to the rest of the window; they are
 * optional and tested before they are called.
 */
#include "main_window/movie_import_controller.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QStringList>

#include "append/presentation_append.h"
#include "dialogs/std_message.h"
#include "engine/capture_engine.h"
#include "errors.h"
#include "main_window/movie_progress_window.h"
#include "options/movie_chooser_page.h"
#include "options/project_options.h"
#include "paths/same_path.h"
#include "projectlist/project_list.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The command starts disabled and stays so until SetProjectOpen(true), since an import needs an
// open project to go into.
QAction* AddCommand(QMenu* menu, const char* name, const char* textKey, QKeySequence key) {
    QAction* action = menu->addAction(Text(textKey));
    action->setObjectName(name);
    action->setShortcut(key);
    action->setEnabled(false);
    return action;
}

// Ends the side panel's import heading however the command ends.
class TPanelHeading {
  public:
    explicit TPanelHeading(const TMovieImportController::TParts& parts) : parts_(parts) {
        if (parts_.showPanel)
            parts_.showPanel(Text("ImportingHeading"), {});
    }
    // Runs on each way out of Run, early returns and exceptions included, which is why the heading
    // is reset here and not at the end of Run.
    ~TPanelHeading() {
        if (parts_.showPanel)
            parts_.showPanel(Text("WelcomeHeading").trimmed(), {});
    }
    TPanelHeading(const TPanelHeading&) = delete;
    TPanelHeading& operator=(const TPanelHeading&) = delete;

  private:
    // Refers to the controller's own parts_, so a heading must stay a local of one of its methods
    // and not outlive the controller.
    const TMovieImportController::TParts& parts_;
};

}  // namespace

TMovieImportController::TMovieImportController(TParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {
    menu_ = new QMenu(Text("MenuImport"), parts_.window);
    menu_->setObjectName("importMenu");
    appendMovie_ = AddCommand(menu_, "Framesfromanothermovie1", "MenuAppendMovie",
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    importObjects_ = AddCommand(menu_, "Captionsfromanothermovie1", "MenuImportObjects",
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    appendPresentation_ =
        AddCommand(menu_, "FramesfromaDifferentProject1", "MenuAppendPresentation",
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    // Without a file menu the submenu still exists and its actions are connected, but they are not
    // put on the window.
    if (parts_.fileMenu) {
        parts_.fileMenu->insertMenu(parts_.before, menu_);
        // The keys work while the menu is closed.
        for (QAction* action : {appendMovie_, importObjects_, appendPresentation_})
            parts_.window->addAction(action);
    }
    connect(appendMovie_, &QAction::triggered, this,
            &TMovieImportController::Framesfromanothermovie1Click);
    connect(importObjects_, &QAction::triggered, this,
            &TMovieImportController::Captionsfromanothermovie1Click);
    connect(appendPresentation_, &QAction::triggered, this,
            &TMovieImportController::FramesfromaDifferentProject1Click);
}

void TMovieImportController::SetProjectOpen(bool open) {
    for (QAction* action : {appendMovie_, importObjects_, appendPresentation_})
        action->setEnabled(open);
}

void TMovieImportController::Framesfromanothermovie1Click() {
    AppendOrImport(TMovieImportKind::AppendFrames);
}

void TMovieImportController::Captionsfromanothermovie1Click() {
    AppendOrImport(TMovieImportKind::ImportObjects);
}

void TMovieImportController::FramesfromaDifferentProject1Click() {
    const QString document =
        chooseDocument
            ? chooseDocument()
            : QFileDialog::getOpenFileName(
                  parts_.window, Text("AppendPresentationDialogTitle"), QDir::homePath(),
                  Text("ImportPresentations") +
                      " (*.pdf *.odp *.ppt *.pptx *.pps *.ppsx *.pot *.potx *.key "
                      "*.fodp);;" +
                      Text("ImportPdfDocuments") + " (*.pdf);;" + Text("ImportAllFiles") + " (*)");
    // A cancelled dialog gives an empty path, and then nothing starts.
    if (!document.isEmpty())
        AppendPresentation(document);
}

// Returns the chosen project file, or nothing when the listing fails, no other project exists, the
// dialog is cancelled or no file is picked. The first two cases show their message here, so the
// caller only has to stop.
std::optional<QString> TMovieImportController::ChooseMovie(TMovieImportKind kind) {
    QStringList captions;
    QStringList files;
    try {
        for (const TProjectListItem& entry : FillProjectList(parts_.engine->Folders())) {
            // Entries that are not projects are left out, and so is the open project, which is
            // recognised by its path and not by its caption.
            if (entry.Kind != TProjectItemKind::Project ||
                IsSamePath(entry.ProjectFile, parts_.engine->ProjectFile().Path()))
                continue;
            // The two lists grow together, so that one index names the same movie in both when the
            // page loads them.
            captions << Q(entry.Caption);
            files << Q(entry.ProjectFile);
        }
    } catch (const std::exception& error) {
        ShowMessage(QString::fromUtf8(error.what()));
        return std::nullopt;
    }
    if (captions.isEmpty()) {
        ShowMessage(Text("AppendNoOtherMovie"));
        return std::nullopt;
    }
    TFProjectOptions dialog(parts_.window);
    auto* page = new TMovieChooserPage;
    dialog.SetPage(kAudioConversionPage, page);
    page->Load(captions, files);
    const bool append = kind == TMovieImportKind::AppendFrames;
    const QString title = Text(append ? "AppendMovieTitle" : "ImportObjectsTitle");
    const QString subtitle = Text(append ? "AppendMovieSubtitle" : "ImportObjectsSubtitle");
    page->SetTexts(title, subtitle);
    dialog.ShowPage(title, subtitle, kAudioConversionPage);
    dialog.Button1()->setText(Text("ButtonImportMovie"));
    // A choice made in the page presses the dialog's button, so both ways of accepting take the
    // same path through the dialog.
    connect(page, &TMovieChooserPage::Chosen, &dialog, [&dialog] { dialog.Button1()->click(); });
    emit ChooserOpening(&dialog);
    // The editor's keys are off just while the dialog runs and come back whatever the answer is.
    if (parts_.setEditorKeys)
        parts_.setEditorKeys(false);
    const int answer = dialog.exec();
    if (parts_.setEditorKeys)
        parts_.setEditorKeys(true);
    if (answer != QDialog::Accepted || page->ChosenProjectFile().isEmpty())
        return std::nullopt;
    return page->ChosenProjectFile();
}

bool TMovieImportController::AppendOrImport(TMovieImportKind kind, const QString& projectFile) {
    // An import under way, or a project without a frames table, ends the call without a message.
    if (busy_ || !parts_.engine->Operations().FramesTable())
        return false;
    if (parts_.showStartPage)
        parts_.showStartPage();
    QString chosen = projectFile;
    if (chosen.isEmpty()) {
        const std::optional<QString> movie = ChooseMovie(kind);
        if (!movie)
            return false;
        chosen = *movie;
    }
    // Stays set while Run pumps events, because a menu command could otherwise enter here again in
    // the middle of the import.
    busy_ = true;
    bool done = false;
    try {
        TMovieImport import(*parts_.engine, chosen.toStdString(), kind);
        // Declared inside the try, so that an exception destroys the window before the handler
        // opens its message box.
        TMovieProgressWindow progress(parts_.window);
        done = Run(
            import, progress,
            Text(kind == TMovieImportKind::AppendFrames ? "EditAppendMovie" : "EditImportObjects"));
    } catch (const TMovieImportError& error) {
        ShowMessage(QString::fromUtf8(error.what()));
    }
    busy_ = false;
    return done;
}

bool TMovieImportController::AppendPresentation(const QString& document) {
    if (busy_ || !parts_.engine->Operations().FramesTable())
        return false;
    if (parts_.showStartPage)
        parts_.showStartPage();
    busy_ = true;
    bool done = false;
    try {
        TPresentationAppend append(*parts_.engine, document.toStdString(), parts_.defaultWidthPx,
                                   parts_.defaultHeightPx);
        TMovieProgressWindow progress(parts_.window);
        progress.SetCaption(Text("ImportingHeading").toStdString());
        progress.ShowStatus(
            Text("ImportConverting").arg(QFileInfo(document).fileName()).toStdString());
        progress.Show();
        emit ProgressShown(&progress);
        TImportOptions options;
        options.movieDefaults = parts_.engine->Settings().MovieDefaults();
        int shownTotal = -1;
        // Convert calls this as it goes, and a false return asks it to stop. A changed total
        // restarts the bar; the -1 equals no real count, so the first Frames report sets the
        // range. With a total of 12, reports 0 to 12 set the range once and then step the bar
        // twelve times.
        options.progress = [&](const TImportProgress& step) {
            if (step.stage == TImportStage::Frames && step.total != shownTotal) {
                shownTotal = step.total;
                progress.SetStepCount(step.total);
            }
            if (step.stage == TImportStage::Frames && step.done > 0)
                progress.StepWithStatus(
                    Text("ImportFrameOf").arg(step.done).arg(step.total).toStdString());
            else
                QCoreApplication::processEvents();
            return !progress.cancelled;
        };
        bool converted = false;
        {
            // Qt stacks override cursors, so the one pushed here is popped on both paths. The
            // exception then goes on to the outer handlers, whose message box opens with the
            // normal cursor.
            QApplication::setOverrideCursor(Qt::BusyCursor);
            try {
                converted = append.Convert(options);
            } catch (...) {
                QApplication::restoreOverrideCursor();
                throw;
            }
            QApplication::restoreOverrideCursor();
        }
        // Only a finished conversion goes on to Run, which reuses the window that is already up.
        if (converted)
            done = Run(append.Append(), progress, Text("EditAppendPresentation"));
    } catch (const TImportError& error) {
        ShowMessage(QString::fromUtf8(error.what()));
    } catch (const TMovieImportError& error) {
        ShowMessage(QString::fromUtf8(error.what()));
    }
    busy_ = false;
    return done;
}

// Works in two phases. Stage does the long part and can be stopped by Cancel or an error before an
// edit step is begun; Commit then runs between beginEdit and endEdit and can no longer be
// cancelled. The result is true only after a successful commit.
bool TMovieImportController::Run(TMovieImport& import, TMovieProgressWindow& progress,
                                 const QString& label) {
    const TPanelHeading heading(parts_);
    progress.SetCaption(Text("ImportingHeading").toStdString());
    progress.SetStepCount(import.StepCount());
    progress.ShowStatus(import.MovieName());
    // After a presentation's conversion the window is already visible: Show() then returns at
    // once, and the signal goes out a second time.
    progress.Show();
    emit ProgressShown(&progress);
    const int total = import.StepCount();
    bool staged = false;
    try {
        staged = import.Stage([&](int done, int) {
            // The bar steps every row; the text only now and then.
            if (done % 50 == 0 || done == total)
                progress.StepWithStatus(Text("ImportingFrames").arg(done).arg(total).toStdString());
            else
                progress.StepProgress();
            return !progress.cancelled;
        });
    } catch (const TMovieImportError& error) {
        progress.Hide();
        ShowMessage(QString::fromUtf8(error.what()));
        return false;
    } catch (const TFileError& error) {
        progress.Hide();
        ShowMessage(QString::fromUtf8(error.what()));
        return false;
    }
    progress.Hide();
    // A cancelled staging ends here, ahead of beginEdit, so the history gets no step.
    if (!staged)
        return false;
    // The frames are listed before Commit runs, so that the edit step and keepFrameFiles get hold
    // of them as they were.
    const std::vector<int32_t> replaced = import.ReplacedFrames();
    std::function<void(bool)> endEdit;
    if (parts_.beginEdit)
        endEdit = parts_.beginEdit(label, replaced);
    if (parts_.keepFrameFiles) {
        for (const int32_t frameId : replaced)
            parts_.keepFrameFiles(frameId);
    }
    TMovieImportResult result;
    try {
        result = import.Commit();
    } catch (const TFileError& error) {
        // Passing false closes the step without recording it; returning without this call would
        // leave the step open.
        if (endEdit)
            endEdit(false);
        ShowMessage(QString::fromUtf8(error.what()));
        return false;
    }
    if (endEdit)
        endEdit(true);
    if (parts_.framesChanged)
        parts_.framesChanged(result.firstNewFrame);
    return true;
}

void TMovieImportController::ShowMessage(const QString& text) {
    // The signal precedes the box, so a listener has the text before the box opens.
    emit MessageShown(text);
    TstdMessage::Show(parts_.window, Text("ProductName"), {}, text, {Text("ButtonOk")});
}

}  // namespace vidlomar
