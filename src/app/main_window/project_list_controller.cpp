/*
 * Runs the start page: it fills the list from the project store, keeps the side panel in step with
 * the selection, and carries out the commands on the listed projects. Each list item carries its
 * kind, project file and last accepted caption as item data, and the handlers work from that data
 * rather than from the visible text. Opening, new movies and saving are passed on as signals,
 * while the other commands call the engine directly and show its exceptions in a box. The flag
 * filling_ separates the page's own item changes from edits by the user, so code that changes
 * items has to set it first.
 */
#include "main_window/project_list_controller.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QProgressDialog>
#include <QStyle>
#include <exception>

#include "dialogs/std_message.h"
#include "engine/capture_engine.h"
#include "engine/message_sink.h"
#include "frames/frames.h"
#include "preferences/options.h"
#include "projectlist/presentation_import.h"
#include "projectlist/project_backup.h"
#include "projectlist/project_cleanup.h"
#include "projectlist/project_list.h"
#include "projectlist/project_rename.h"
#include "projectlist/recover_frames.h"
#include "records.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The kind is stored as an int and cast back by KindOf, which needs a non-null item.
constexpr int kKindRole = Qt::UserRole;
constexpr int kFileRole = Qt::UserRole + 1;
constexpr int kCaptionRole = Qt::UserRole + 2;  // the caption before an edit

TProjectItemKind KindOf(const QListWidgetItem* item) {
    return static_cast<TProjectItemKind>(item->data(kKindRole).toInt());
}

// Accepts null, so callers can pass currentItem() or a failed search result without a check of
// their own.
bool IsProject(const QListWidgetItem* item) {
    return item && KindOf(item) == TProjectItemKind::Project;
}

// Lets engine code report through the TMessageSink interface while the user sees an ordinary
// message box over the window.
class TBoxMessages final : public TMessageSink {
  public:
    explicit TBoxMessages(QWidget* parent) : parent_(parent) {}
    void ShowMessage(const std::string& text) override {
        TstdMessage::Show(parent_, Text("ProductName"), {}, Q(text), {Text("ButtonOk")});
    }

  private:
    QWidget* parent_;
};

// Restores the arrow cursor however the work ends.
class TBusyCursor {
  public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; a copy of this
    // object would restore twice, hence the deleted copy operations.
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

}  // namespace

// The engine and the options are kept as references and must outlive the controller. Of the
// widgets, exportMultipleLink and progress may be null; the others are used without a check.
TProjectListController::TProjectListController(const Widgets& widgets, TCaptureEngine& engine,
                                               TOptions& options,
                                               std::function<void()> savePreferences,
                                               QObject* parent)
    : QObject(parent),
      ui_(widgets),
      engine_(engine),
      options_(options),
      savePreferences_(std::move(savePreferences)) {
    QListWidget* list = ui_.projects;
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Only the edit key starts an edit by itself, which leaves the double-click free for opening;
    // the rename command starts the editor explicitly.
    list->setEditTriggers(QAbstractItemView::EditKeyPressed);
    connect(list, &QListWidget::itemSelectionChanged, this,
            &TProjectListController::projectsSelectItem);
    // Double-click and Enter.
    connect(list, &QListWidget::itemActivated, this, &TProjectListController::projectsDblClick);
    // This signal also fires when the program changes an item's text, data or flags, which is why
    // projectsEdited tests filling_.
    connect(list, &QListWidget::itemChanged, this, &TProjectListController::projectsEdited);
    if (ui_.exportMultipleLink)
        ui_.exportMultipleLink->setVisible(false);
    if (ui_.progress) {
        ui_.progress->setRange(0, 100);
        ui_.progress->setVisible(false);
    }
}

void TProjectListController::FillProjectList() {
    filling_ = true;
    QListWidget* list = ui_.projects;
    list->clear();
    QStyle* style = list->style();
    // ImageIndex selects directly from this array without a range check, so the store's values
    // have to stay within 0 to 2 and in this order.
    const QIcon icons[] = {style->standardIcon(QStyle::SP_MediaPlay),
                           style->standardIcon(QStyle::SP_FileIcon),
                           style->standardIcon(QStyle::SP_DialogOpenButton)};
    try {
        // The qualified name reaches the store's free function; unqualified, it would find this
        // method.
        for (const TProjectListItem& entry : vidlomar::FillProjectList(engine_.Folders())) {
            // Passing the list as parent appends the item and gives the list ownership. The calls
            // below then raise itemChanged for it, which filling_ silences.
            auto* item = new QListWidgetItem(icons[entry.ImageIndex], Q(entry.Caption), list);
            item->setData(kKindRole, static_cast<int>(entry.Kind));
            item->setData(kFileRole, Q(entry.ProjectFile));
            item->setData(kCaptionRole, Q(entry.Caption));
            if (entry.Kind == TProjectItemKind::Project)
                item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
    } catch (const std::exception& error) {
        // The store is read before the first item is added, so if that read throws, the list stays
        // empty. The exception ends here, so filling_ is still reset.
        TstdMessage::ShowError(ui_.window, QString::fromUtf8(error.what()));
    }
    filling_ = false;
}

// Compares the whole caption, letter case included, and skips the entries that are not projects.
bool TProjectListController::Contains(const QString& caption) const {
    for (int i = 0; i < ui_.projects->count(); ++i) {
        if (IsProject(ui_.projects->item(i)) && ui_.projects->item(i)->text() == caption)
            return true;
    }
    return false;
}

bool TProjectListController::SelectByPrefix(const QString& prefix) {
    for (int i = 0; i < ui_.projects->count(); ++i) {
        QListWidgetItem* item = ui_.projects->item(i);
        if (IsProject(item) && item->text().startsWith(prefix, Qt::CaseInsensitive)) {
            // The list allows several selected items, so the old selection is dropped first to
            // leave the match as the only one.
            ui_.projects->clearSelection();
            ui_.projects->setCurrentItem(item);
            item->setSelected(true);
            return true;
        }
    }
    return false;
}

void TProjectListController::SetDetailView(bool detailView) {
    QListWidget* list = ui_.projects;
    list->setViewMode(detailView ? QListView::ListMode : QListView::IconMode);
    list->setIconSize(detailView ? QSize(16, 16) : QSize(48, 48));
    // An empty QSize switches the grid off, so rows take their natural height; icon mode needs
    // fixed cells for the wrapped captions.
    list->setGridSize(detailView ? QSize() : QSize(120, 90));
    list->setWordWrap(!detailView);
    // Set explicitly because icon mode would otherwise let the user drag the items about.
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
}

// Walks the rows instead of asking for selectedItems(), so that the files come out in list order.
QStringList TProjectListController::SelectedProjectFiles() const {
    QStringList files;
    for (int i = 0; i < ui_.projects->count(); ++i) {
        QListWidgetItem* item = ui_.projects->item(i);
        if (item->isSelected() && IsProject(item))
            files << item->data(kFileRole).toString();
    }
    return files;
}

// Returns the topmost match, or null when no project is selected; the delete loop relies on that
// null to end.
QListWidgetItem* TProjectListController::FirstSelectedProject() const {
    for (int i = 0; i < ui_.projects->count(); ++i) {
        QListWidgetItem* item = ui_.projects->item(i);
        if (item->isSelected() && IsProject(item))
            return item;
    }
    return nullptr;
}

void TProjectListController::ShowWelcome() {
    ui_.panelTitle->setText(Text("WelcomeHeading").trimmed());
    ui_.panelText->clear();
    ui_.projects->setToolTip({});
}

void TProjectListController::projectsSelectItem() {
    const QList<QListWidgetItem*> selected = ui_.projects->selectedItems();
    if (ui_.exportMultipleLink)
        ui_.exportMultipleLink->setVisible(selected.size() > 1);
    QListWidgetItem* item = ui_.projects->currentItem();
    // The current item can be unselected, for example after a Ctrl+click that takes it out of the
    // selection. The panel then describes the first selected item, or none.
    if (!item || !item->isSelected())
        item = selected.isEmpty() ? nullptr : selected.first();
    if (!IsProject(item)) {
        ShowWelcome();
        return;
    }
    const QString file = item->data(kFileRole).toString();
    // Stays empty if reading fails, which leads to the last branch below, where the file's base
    // name is shown: "a.b.vqp" gives "a.b".
    TProjectInfo info;
    try {
        info = ProjectInfo(file.toStdString());
    } catch (const std::exception&) {
        // An unreadable file shows as one without details; opening it reports why.
    }
    ui_.panelTitle->setText(Text("MovieInfoHeading").trimmed());
    if (!info.Info.empty()) {
        ui_.panelText->setText(Q(info.Info).replace('\r', '\n'));
        ui_.projects->setToolTip(Q(info.Description));
    } else {
        ui_.panelText->setText(info.Description.empty() ? QFileInfo(file).completeBaseName()
                                                        : Q(info.Description));
        ui_.projects->setToolTip({});
    }
}

void TProjectListController::projectsDblClick(QListWidgetItem* item) {
    if (!item)
        return;
    switch (KindOf(item)) {
        case TProjectItemKind::NewMovie:
            emit NewMovieRequested();
            break;
        case TProjectItemKind::Import:
            emit ImportRequested();
            break;
        case TProjectItemKind::Project:
            // The listed file: "a.b.vqp" is captioned "a" but is no "a.vqp".
            emit OpenProjectRequested(item->data(kFileRole).toString());
            break;
    }
}

// Goes through the double-click handler, so the command also works on the entries for a new movie
// and an import.
void TProjectListController::openItemTriggered() {
    QListWidgetItem* item = ui_.projects->currentItem();
    if (item && item->isSelected())
        projectsDblClick(item);
}

void TProjectListController::renameProjectItemTriggered() {
    QListWidgetItem* item = ui_.projects->currentItem();
    if (!IsProject(item))
        item = FirstSelectedProject();
    // This only opens the inline editor; the renaming itself happens in projectsEdited once the
    // new text is committed.
    if (IsProject(item))
        ui_.projects->editItem(item);
}

// Finishes an inline rename. The item already shows the typed text at this point, so each way out
// past the first checks has to write either the cleaned new name or the old one back.
void TProjectListController::projectsEdited(QListWidgetItem* item) {
    if (filling_ || !IsProject(item))
        return;
    const QString oldName = item->data(kCaptionRole).toString();
    const QString typed = item->text();
    if (typed == oldName)
        return;
    const TCleanedName cleaned = CleanProjectName(typed.toStdString());
    if (cleaned.Removed)
        ShowMessage(Text("InvalidNameCharacters"));
    TBoxMessages messages(ui_.window);
    bool renamed = false;
    try {
        // When cleaning leads back to the old name, the && skips RenameProject; renamed stays
        // false and the old caption replaces the typed text.
        renamed = cleaned.Name != oldName.toStdString() &&
                  RenameProject(engine_, item->data(kFileRole).toString().toStdString(),
                                cleaned.Name, &messages);
    } catch (const std::exception& error) {
        TstdMessage::ShowError(ui_.window, QString::fromUtf8(error.what()));
    }
    // Setting the text calls this handler again; the guard keeps it quiet.
    filling_ = true;
    if (renamed) {
        // Text, caption and file change together: the next edit compares against the stored
        // caption, and open, backup and delete use the stored file.
        item->setText(Q(cleaned.Name));
        item->setData(kCaptionRole, Q(cleaned.Name));
        item->setData(kFileRole, Q(ProjectFileOf(engine_.Folders(), cleaned.Name)));
    } else {
        item->setText(oldName);
    }
    filling_ = false;
}

void TProjectListController::deleteProjectItemTriggered() {
    if (!FirstSelectedProject()) {
        ShowMessage(Text("DeleteNoSelection"));
        return;
    }
    // The search starts afresh on each pass, so every pass must either delete the item or deselect
    // it; otherwise the same project would be asked about forever.
    while (QListWidgetItem* item = FirstSelectedProject()) {
        const QString caption = item->data(kCaptionRole).toString();
        const QString question = Text("DeleteQuestion").replace("%s", caption);
        const int answer = TstdMessage::Show(ui_.window, Text("WarningTitle"), {}, question,
                                             {Text("ButtonOk"), Text("ButtonCancel")});
        // The answer is the index of the button, so 0 is OK and anything else keeps this project
        // and moves on to the next.
        if (answer != 0) {
            item->setSelected(false);
            continue;
        }
        try {
            // The project is deleted first and its item only afterwards, so a failure leaves it
            // listed.
            engine_.Folders().DeleteProject(item->data(kFileRole).toString().toStdString());
        } catch (const std::exception& error) {
            TstdMessage::ShowError(ui_.window, QString::fromUtf8(error.what()));
            item->setSelected(false);
            continue;
        }
        // Deleting the item also takes it out of the list. The caption was copied earlier because
        // the signal below still needs it.
        delete item;
        ShowWelcome();
        emit ProjectDeleted(caption);
    }
}

void TProjectListController::backupItemTriggered() {
    // The open project, or on the start page the selected one.
    std::string projectFile = engine_.ProjectFile().Path();
    std::string folder = engine_.Settings().Project().Folder;
    if (projectFile.empty()) {
        if (QListWidgetItem* item = FirstSelectedProject()) {
            projectFile = item->data(kFileRole).toString().toStdString();
            try {
                // A project file that yields no folder name is backed up with an empty one.
                folder = engine_.Folders().ReadProjectFolderName(projectFile).value_or("");
            } catch (const std::exception& error) {
                TstdMessage::ShowError(ui_.window, QString::fromUtf8(error.what()));
                return;
            }
        }
    }
    // Neither an open nor a selected project: the window is asked to save, and this backup ends
    // here without being resumed.
    if (projectFile.empty()) {
        ShowMessage(Text("BackupNeedsSave"));
        emit SaveRequested();
        return;
    }
    const QString startFolder =
        options_.BackupDir.empty() ? Q(engine_.Folders().ProjectsFolder()) : Q(options_.BackupDir);
    // For "demo.vqp" the dialog proposes "demo.sqz" in the start folder.
    const QString proposed =
        QDir(startFolder).filePath(QFileInfo(Q(projectFile)).completeBaseName() + ".sqz");
    QString archive = QFileDialog::getSaveFileName(ui_.window, Text("BackupDialogTitle"), proposed,
                                                   Text("BackupFilter"));
    if (archive.isEmpty())
        return;
    // Only a name without any suffix is extended: "demo" becomes "demo.sqz", but "demo.old" stays
    // as typed.
    if (QFileInfo(archive).suffix().isEmpty())
        archive += ".sqz";
    const QString heading =
        archive.contains("autobackup") ? Text("AutoBackupHeading") : Text("BackupHeading");
    WithProgress(heading, [&] {
        if (!engine_.ProjectFile().Path().empty() && engine_.Operations().FramesTable())
            engine_.Operations().FramesTable()->CancelRange();
        WriteProjectBackup(projectFile, folder, archive.toStdString(),
                           [this](int percent) { ReportProgress(percent); });
    });
    // The chosen folder is where the next backup dialog starts.
    options_.BackupDir = QFileInfo(archive).absolutePath().toStdString() + "/";
    if (savePreferences_)
        savePreferences_();
}

void TProjectListController::restoreItemTriggered() {
    const QString archive =
        QFileDialog::getOpenFileName(ui_.window, Text("RestoreDialogTitle"),
                                     Q(engine_.Folders().ProjectsFolder()), Text("BackupFilter"));
    if (!archive.isEmpty())
        RestoreArchive(archive);
}

void TProjectListController::RestoreArchive(const QString& archive) {
    TRestoredProject restored;
    // WithProgress shows exceptions itself and returns normally, so this flag, set as the last
    // step of the work, is how a failure is noticed below.
    bool done = false;
    WithProgress(Text("RestoreHeading"), [&] {
        restored = RestoreProjectBackup(engine_, archive.toStdString(),
                                        [this](int percent) { ReportProgress(percent); });
        done = true;
    });
    FillProjectList();
    ui_.panelTitle->clear();
    if (!done)
        return;
    // An empty TakenName means the project kept its own name; otherwise the message gives both the
    // taken name and the one used instead.
    if (restored.TakenName.empty()) {
        ShowMessage(Text("RestoredMessage").replace("%s", Q(restored.Name)));
    } else {
        ShowMessage(
            Text("RestoredBesideMessage")
                .arg(Q(restored.TakenName), QFileInfo(Q(restored.ProjectFile)).completeBaseName()));
    }
}

void TProjectListController::ImportDocument() {
    const QString document = QFileDialog::getOpenFileName(
        ui_.window, Text("ImportDialogTitle"), QDir::homePath(),
        Text("ImportPresentations") +
            " (*.pdf *.odp *.ppt *.pptx *.pps *.ppsx *.pot *.potx *.key *.fodp);;" +
            Text("ImportPdfDocuments") + " (*.pdf);;" + Text("ImportAllFiles") + " (*)");
    if (document.isEmpty())
        return;
    // Minimum and maximum of 0 show a busy bar until the frame stage supplies a total.
    QProgressDialog progress(Text("ImportConverting").arg(QFileInfo(document).fileName()),
                             Text("ButtonCancel"), 0, 0, ui_.window);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // Without these two settings the dialog would reset and hide itself on reaching its maximum,
    // before the import has returned.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    TImportOptions options;
    options.movieDefaults = engine_.Settings().MovieDefaults();
    options.progress = [&progress](const TImportProgress& step) {
        if (step.stage == TImportStage::Frames) {
            progress.setMaximum(step.total);
            progress.setValue(step.done);
            progress.setLabelText(Text("ImportFrameOf").arg(step.done).arg(step.total));
        }
        // Handles waiting events so that a click on Cancel is noticed; the false returned then
        // tells the import to stop.
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    std::optional<TImportedProject> imported;
    try {
        TBusyCursor busy;
        progress.show();
        imported =
            ImportPresentation(document.toStdString(), options_.xSize, options_.ySize, options);
    } catch (const std::exception& error) {
        progress.close();
        TstdMessage::ShowError(ui_.window, QString::fromUtf8(error.what()));
        return;
    }
    progress.close();
    if (!imported)
        return;
    FillProjectList();
    SelectByPrefix(Q(imported->name));
    // Opening goes by the file that the import returned, not by the row selected above.
    emit OpenProjectRequested(Q(imported->projectFile));
}

void TProjectListController::cleanUpItemTriggered() {
    const int answer =
        TstdMessage::Show(ui_.window, Text("CleanUpTitle"), Text("CleanUpHeading"),
                          Text("CleanUpText"), {Text("ButtonYes"), Text("ButtonNo")});
    if (answer != 0)
        return;
    TCleanUpReport report;
    try {
        TBusyCursor busy;
        // A recording or an open project may have frames not saved yet.
        const bool projectOpen =
            engine_.Operations().FramesTable() && engine_.Operations().FramesTable()->Active();
        report = CleanUpProjects(engine_.Folders(),
                                 projectOpen ? engine_.Settings().Project().Folder : std::string());
    } catch (const std::exception& error) {
        TstdMessage::ShowError(ui_.window, QString::fromUtf8(error.what()));
        return;
    }
    ShowMessage(Q(CleanUpMessage(report)));
}

void TProjectListController::recoverItemTriggered() {
    // Recovery is offered only for an open project whose settings count exactly one frame.
    if (engine_.Settings().Project().Frames != 1 || !engine_.Operations().FramesTable())
        return;
    const int answer =
        TstdMessage::Show(ui_.window, Text("RecoverTitle"), Text("RecoverHeading"),
                          Text("RecoverText"), {Text("ButtonYes"), Text("ButtonNo")});
    if (answer != 0)
        return;
    try {
        TBusyCursor busy;
        // The editor is told to refresh only if rows were actually recovered.
        if (RecoverFrames(engine_) > 0)
            emit FramesRecovered();
    } catch (const std::exception& error) {
        TstdMessage::ShowError(ui_.window, QString::fromUtf8(error.what()));
    }
}

void TProjectListController::ShowMessage(const QString& text) {
    TstdMessage::Show(ui_.window, Text("ProductName"), {}, text, {Text("ButtonOk")});
}

void TProjectListController::ReportProgress(int percent) {
    if (ui_.progress)
        ui_.progress->setValue(percent);
    // Repaints the bar during long work but holds back clicks and keys, so no other command can
    // start in the middle of it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Exceptions from the work end here in an error box, so a caller that needs the outcome must
// record it inside the work. The heading stays on the panel afterwards.
void TProjectListController::WithProgress(const QString& heading,
                                          const std::function<void()>& work) {
    ui_.panelTitle->setText(heading);
    ui_.panelText->clear();
    if (ui_.progress) {
        ui_.progress->setValue(0);
        ui_.progress->setVisible(true);
    }
    try {
        // Lives inside the try block, so the normal cursor is back before the error box opens.
        TBusyCursor busy;
        work();
    } catch (const std::exception& error) {
        TstdMessage::ShowError(ui_.window, QString::fromUtf8(error.what()));
    }
    if (ui_.progress)
        ui_.progress->setVisible(false);
}

}  // namespace vidlomar
