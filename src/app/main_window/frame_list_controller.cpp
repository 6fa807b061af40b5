/*
 * Connects the frame list, its commands and the side panel to the edits on the project's frames.
 * Edits go through RunEdit, which brackets the work with the beginEdit callback, reports errors,
 * marks the project modified and refreshes the list. The selection in the list and openFrame_, the
 * frame on the canvas, are kept apart, and several commands prefer the open frame. This class does
 * not open a frame itself: it emits OpenFrameRequested and is told the result through
 * SetOpenFrame. Command states are worked out afresh in UpdateFrameCommands whenever selection,
 * list, page or clipboard may have changed.
 */
#include "main_window/frame_list_controller.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QStackedWidget>
#include <QTableView>

#include "audio/audio_file_names.h"
#include "commands/project_commands.h"
#include "dialogs/confirm_with_opt_out.h"
#include "dialogs/std_message.h"
#include "editing/fit_image.h"
#include "editing/frame_clip.h"
#include "engine/capture_engine.h"
#include "errors.h"
#include "framefiles/frame_file_names.h"
#include "framefiles/frame_files.h"
#include "framefiles/frame_picture_file.h"
#include "framefiles/thumbnail_file.h"
#include "frames/frame_codes.h"
#include "frames/frame_list_model.h"
#include "frames/frame_list_view.h"
#include "frames/frames.h"
#include "frames/frames_table_model.h"
#include "frames/picture_import.h"
#include "frames/qt_bitmap.h"
#include "fs/file_bytes.h"
#include "image/bmp_file.h"
#include "main_window/main_window_ui.h"
#include "main_window/movie_progress_window.h"
#include "main_window/options_controller.h"
#include "rtf/rich_text.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

// The FrameIDs of frames 1..N; the table's index and row are left as found,
// since the list reads them while painting.
std::vector<int32_t> FrameIdsInOrder(TFrames& frames) {
    std::vector<int32_t> ids;
    if (!frames.Active())
        return ids;
    const std::string index = frames.IndexFieldNames();
    const bool hadRow = frames.HasCurrentRow();
    const TBookmark current = frames.GetBookmark();
    const auto range = frames.Range();
    // In this order the frames come by number, so the position in the result gives the list row:
    // the first id belongs to frame 1, in row 0.
    frames.SetIndexFieldNames(kByFrameNumberAndSubFrame);
    for (frames.First(); !frames.Eof(); frames.Next()) {
        // A frame has further rows for its objects. Only the row with the frame's own sub-frame id
        // counts, or a frame with three objects would appear four times.
        if (frames.Field(TFrameField::SubFrameID).AsInteger() == kFrameRowSubFrameID)
            ids.push_back(frames.Field(TFrameField::FrameID).AsInteger());
    }
    // Put back in this order: the range's bounds are values of the index fields, so the index
    // comes first, and the row comes last because the steps before it may move it.
    frames.SetIndexFieldNames(index);
    if (range)
        frames.SetRange(range->first, range->second);
    if (hadRow && frames.BookmarkValid(current))
        frames.GotoBookmark(current);
    return ids;
}

// Frame `frameId`'s thumbnail file; made from its picture when missing.
QImage ThumbnailOf(TFrameFiles& files, int32_t frameId) {
    const std::string path = files.FileName(frameId, kThumbnailExt);
    try {
        // A TFileError here is not reported: control falls through to the block below, which makes
        // the thumbnail anew.
        return ToQImage(LoadBmpFile(path));
    } catch (const TFileError&) {
    }
    try {
        const TBitmap thumbnail =
            MakeThumbnail(To24Bit(ReadFramePictureFile(files.FileName(frameId, kFramePictureExt))),
                          TResampleFilter::Lanczos3);
        // Saved under the path tried first, so the next call loads it instead of scaling the
        // picture again.
        SaveBmpFile(path, thumbnail);
        return ToQImage(thumbnail);
    } catch (const TFileError&) {
        return {};  // an item without a picture rather than no item
    }
}

QString Caption(const char* key, int number) {
    return Text(key).arg(number);
}

}  // namespace

TFrameListController::TFrameListController(TParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)), edits_(*parts_.engine, *parts_.frameFiles) {
    // From here on only parts_ is used, as the argument was moved from. The model's two callbacks
    // capture these plain pointers, so the table and the frame files must outlive the model.
    TFrames* frames = parts_.frames;
    TFrameFiles* files = parts_.frameFiles;
    model_ = std::make_unique<TFrameListModel>(TFrameListModel::TSource{
        .frameIds = [frames] { return FrameIdsInOrder(*frames); },
        .thumbnail = [files](int32_t id) { return ThumbnailOf(*files, id); },
    });
    parts_.ui->frames->setModel(model_.get());
    // From now on the engine holds a pointer to the model, which the destructor has to take back.
    parts_.engine->FrameListEvents().AddListener(model_.get());
    grid_ = new TFramesTableModel(*frames, this);
    parts_.ui->advancedGrid->setModel(grid_);
    actions_.Build(parts_.window, parts_.ui->helpMenu, parts_.ui->tbar, parts_.ui->frames);
    // Has to follow Build, which creates the actions, and setModel, which gives the list a new
    // selection model; a connection made earlier would hang on the replaced one.
    Connect();
    UpdateFrameCommands();
}

// The listener is removed in the body because members, the model among them, are destroyed only
// after it. The engine would otherwise keep a pointer to a deleted model.
TFrameListController::~TFrameListController() {
    // The view goes with the model: it hears the model's destruction.
    parts_.engine->FrameListEvents().RemoveListener(model_.get());
}

QWidget* TFrameListController::Window() const {
    return parts_.window;
}

void TFrameListController::Connect() {
    TFrameListView* list = parts_.ui->frames;
    connect(list, &TFrameListView::Activated, this, &TFrameListController::FramesDblClick);
    connect(list, &TFrameListView::KeyReleased, this, &TFrameListController::framesClick);
    connect(list, &TFrameListView::clicked, this, &TFrameListController::framesClick);
    connect(list, &TFrameListView::FrameDropped, this, &TFrameListController::FrameDropped);
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFrameListController::UpdateFrameCommands);
    // A model reset clears the selection without a selectionChanged signal, so the reset needs a
    // connection of its own to keep the commands right.
    connect(model_.get(), &QAbstractItemModel::modelReset, this,
            &TFrameListController::UpdateFrameCommands);
    const TFrameListActions& a = actions_;
    connect(a.openFrame, &QAction::triggered, this, &TFrameListController::FramesDblClick);
    connect(a.previousFrame, &QAction::triggered, this, [this] { Step(-1); });
    connect(a.nextFrame, &QAction::triggered, this, [this] { Step(1); });
    connect(a.frameDelete, &QAction::triggered, this, &TFrameListController::FrameDeleteExecute);
    connect(a.copy1, &QAction::triggered, this, &TFrameListController::Copy1Click);
    connect(a.paste1, &QAction::triggered, this, &TFrameListController::Paste1Click);
    connect(a.pasteAtEnd, &QAction::triggered, this, &TFrameListController::PasteAtEndClick);
    connect(a.copyFrameToClipboard, &QAction::triggered, this,
            &TFrameListController::CopyFrameToClipboard);
    connect(a.replaceFrameWithClipboard, &QAction::triggered, this,
            &TFrameListController::ReplaceFrameWithClipboard);
    connect(a.standard1, &QAction::triggered, this,
            [this] { SetFormat(TFrameFormatChoice::Standard); });
    connect(a.fullColor1, &QAction::triggered, this,
            [this] { SetFormat(TFrameFormatChoice::OptimisedColours); });
    connect(a.jpeg1, &QAction::triggered, this, [this] { SetFormat(TFrameFormatChoice::Jpeg); });
    connect(a.hiQuality1, &QAction::triggered, this,
            [this] { SetFormat(TFrameFormatChoice::HighQuality); });
    connect(a.use1ColorPalette1, &QAction::triggered, this,
            [this] { edits_.SetCompleteRebuild(); });
    connect(a.info1, &QAction::triggered, this, &TFrameListController::Info1Click);
    connect(a.insertImageFrame, &QAction::triggered, this,
            [this] { InsertFrame(TInsertedPicture::Picture); });
    connect(a.insertBlankFrame, &QAction::triggered, this,
            [this] { InsertFrame(TInsertedPicture::Blank); });
    connect(a.insertColoredFrame, &QAction::triggered, this,
            [this] { InsertFrame(TInsertedPicture::Coloured); });
    // Other programs change the clipboard too, and whether replacing the frame's picture is
    // offered depends on what it holds.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &TFrameListController::UpdateFrameCommands);
}

// --- The contract ---------------------------------------------------------------

int TFrameListController::SelectedFrameNumber() const {
    // The current item can be unselected in Qt, for example after clearSelection, so it counts
    // only if it is selected too. Otherwise the first entry of the selection stands in, and 0
    // means none. Rows start at 0: row 4 is frame 5.
    const QModelIndex current = parts_.ui->frames->currentIndex();
    if (current.isValid() && parts_.ui->frames->selectionModel()->isSelected(current))
        return current.row() + 1;
    const QModelIndexList selected = parts_.ui->frames->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? 0 : selected.front().row() + 1;
}

void TFrameListController::SelectFrame(int frameNumber) {
    TFrameListView* list = parts_.ui->frames;
    // A number outside the list, 0 included, clears the selection instead of failing, so callers
    // may pass on the 0 that SelectedFrameNumber returns for none.
    if (frameNumber < 1 || frameNumber > model_->rowCount()) {
        list->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = model_->index(frameNumber - 1);
    // Making the item current and the sole selection in one call also ends a selection of several
    // frames.
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list->scrollTo(index);
}

int TFrameListController::FrameCount() const {
    return model_->rowCount();
}

void TFrameListController::RefreshFrames() {
    // Read before the reset, which drops the selection. Afterwards it is limited to the new count:
    // with frame 10 of 10 selected and one frame deleted, frame 9 is selected. Having had no
    // selection stays so.
    const int selected = SelectedFrameNumber();
    model_->FrameListReset(edits_.FrameCount());
    // A hidden grid is left alone; Info1Click refreshes it before showing it.
    if (grid_ && parts_.ui->pages->currentWidget() == parts_.ui->advancedGrid)
        grid_->Refresh();
    SelectFrame(std::min(selected, FrameCount()));
    UpdateFrameCommands();
}

void TFrameListController::ProjectShown(bool open) {
    // These values belong to the project shown before. With -1, meaning no frame copied here,
    // Paste turns to the system clipboard, so a frame copied in another project still arrives by
    // that way.
    copiedFrameNumber_ = -1;
    openFrame_ = 0;
    thumbnailStale_ = false;
    actions_.info1->setChecked(false);
    if (open) {
        RefreshFrames();
        parts_.ui->pscreens->setCurrentWidget(parts_.ui->frames);
        // Frame 1 is selected only if the refresh left nothing selected.
        if (FrameCount() > 0 && SelectedFrameNumber() == 0)
            SelectFrame(1);
    } else {
        parts_.ui->pscreens->setCurrentWidget(parts_.ui->projects);
    }
    UpdateFrameCommands();
}

void TFrameListController::SetOpenFrame(int frameNumber) {
    // 0 means that no frame is open. The format marks then stay as they are, since there is no
    // frame to read them from.
    openFrame_ = frameNumber;
    if (frameNumber > 0)
        ShowFrameFormat(frameNumber);
    RefreshCaption();
    UpdateFrameCommands();
}

void TFrameListController::RefreshThumbnail(const QImage& renderedFrame) {
    // Writes only when a change was noted by MarkModified or RebuildThumbnails, a frame is open
    // and the canvas gave a picture. Just leafing through unchanged frames therefore writes no
    // file.
    if (!thumbnailStale_ || openFrame_ == 0 || renderedFrame.isNull())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        parts_.frameFiles->WriteThumbnail(openFrame_, ToBitmap(renderedFrame));
        // The list keeps its own copy of thumbnails, so the model has to be told that the file has
        // changed.
        model_->InvalidateThumbnail(openFrame_);
    } catch (const std::exception& error) {
        ShowError(error);
    }
    QApplication::restoreOverrideCursor();
    thumbnailStale_ = false;
}

bool TFrameListController::RebuildThumbnails(int frameCount) {
    // The wanted count is limited to the frames there are; with none left to do, the work counts
    // as complete.
    frameCount = std::min(frameCount, FrameCount());
    if (frameCount <= 0)
        return true;
    TMovieProgressWindow progress(Window());
    progress.SetCaption(Str("ThumbnailRebuildCaption"));
    progress.SetStepCount(frameCount);
    // While this is set, FramesDblClick opens nothing. The loop below is not held up by it,
    // because it emits OpenFrameRequested itself.
    busyRebuilding_ = true;
    Window()->setEnabled(false);
    progress.Show();
    int frame = 1;
    for (; frame <= frameCount && !progress.cancelled; ++frame) {
        SelectFrame(frame);
        emit OpenFrameRequested(frame);
        // Set anew for each frame and only after it was opened: RefreshThumbnail does nothing
        // without the flag and clears it after each write.
        thumbnailStale_ = true;
        // Leaving the frame writes its thumbnail from the canvas.
        emit SaveObjectGeometryRequested();
        progress.StepWithStatus("Frame " + std::to_string(frame));
    }
    progress.Hide();
    Window()->setEnabled(true);
    busyRebuilding_ = false;
    // The open frame is cleared and the page changed before the caption is refreshed, because
    // RefreshCaption leaves the caption alone while the editor page shows an open frame.
    openFrame_ = 0;
    parts_.ui->pages->setCurrentWidget(parts_.ui->projectPage);
    SelectFrame(1);
    RefreshCaption();
    UpdateFrameCommands();
    // The counter passes the end only if the loop ran through. Cancelled during frame 4 of 10, it
    // stops at 5 and gives false; cancelled during frame 10, it stands at 11 and gives true, as
    // the work was done.
    return frame > frameCount;
}

// --- Messages ------------------------------------------------------------------------

void TFrameListController::ShowMessage(const QString& text) {
    TstdMessage::Show(Window(), Text("ProductName"), {}, text, {Text("ButtonOk")});
}

void TFrameListController::ShowError(const std::exception& error) {
    TstdMessage::ShowError(Window(), QString::fromUtf8(error.what()));
}

// Turns frame numbers into FrameIDs, since an edit can renumber frames while the id still names
// the same one. Numbers that cannot be located are left out, so the result may be shorter. The
// table's current row is moved by this.
std::vector<int32_t> TFrameListController::FrameIdsOf(const std::vector<int>& frameNumbers) {
    std::vector<int32_t> ids;
    for (const int n : frameNumbers)
        if (parts_.engine->Operations().LocateFrame(n))
            ids.push_back(parts_.frames->Field(TFrameField::FrameID).AsInteger());
    return ids;
}

// The common frame around an edit. The beginEdit callback gets the label and the ids of the
// touched frames before anything changes, and returns a function that is told at the end whether
// the edit went through. Picture and file errors are shown here and give false, so callers need
// only look at the result or at what the edit stored.
bool TFrameListController::RunEdit(const char* label, std::vector<int32_t> touchedFrameIds,
                                   int32_t keptPictureId, const std::function<void()>& edit) {
    std::function<void(bool)> endEdit;
    if (parts_.beginEdit)
        endEdit = parts_.beginEdit(Text(label), std::move(touchedFrameIds), keptPictureId);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool done = false;
    try {
        edit();
        done = true;
    } catch (const TPictureError& error) {
        // The wait cursor is taken off while the message box is open and set again afterwards, so
        // that the one restore after the try block matches on each of these paths. Override
        // cursors stack up, and an unmatched one would stay.
        QApplication::restoreOverrideCursor();
        ShowMessage(Text("PictureRefused") + "\n" + QString::fromUtf8(error.what()));
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } catch (const TFileError& error) {
        QApplication::restoreOverrideCursor();
        ShowError(error);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    QApplication::restoreOverrideCursor();
    // Told before the project is marked and the list refreshed. The returned function may be
    // empty, also when beginEdit is unset.
    if (endEdit)
        endEdit(done);
    if (done) {
        MarkModified();
        emit FramesChanged();
    }
    // Done after a failed edit too, as it may have changed part of the frames before it threw.
    RefreshFrames();
    return done;
}

void TFrameListController::MarkModified() {
    parts_.commands->MarkModified();
    // The next RefreshThumbnail of the open frame will now write its thumbnail.
    thumbnailStale_ = true;
}

// --- Opening and the side panel ---------------------------------------------------------

void TFrameListController::FramesDblClick() {
    // With nothing selected, frame 1 is opened; with no frames at all, a message says why nothing
    // opens.
    if (SelectedFrameNumber() == 0) {
        if (FrameCount() == 0) {
            ShowMessage(Text("FramesNeedRecording"));
            return;
        }
        SelectFrame(1);
    }
    if (busyRebuilding_)
        return;
    emit OpenFrameRequested(SelectedFrameNumber());
    UpdateFrameCommands();
}

void TFrameListController::framesClick() {
    const int n = SelectedFrameNumber();
    // Besides testing the frame, this puts the table on its row, from which the FrameID below is
    // read.
    if (!edits_.LocateSelectedFrame(n))
        return;
    TFrames& frames = *parts_.frames;
    const int32_t frameId = frames.Field(TFrameField::FrameID).AsInteger();
    ShowFrameFormat(n);
    // The frame's last caption stands for it in the panel.
    QString text = Text("FramePanelText");
    frames.SetIndexFieldNames(kByFrameNumberAndSubFrame);
    // With the frame number as the first index field, equal bounds limit the loop to the rows of
    // this one frame. Each caption found replaces the text, so the last one stays, and a frame
    // without captions keeps the general text.
    frames.SetRange({n}, {n});
    for (frames.First(); !frames.Eof(); frames.Next()) {
        if (!frames.Field(TFrameField::Type).IsNull() &&
            frames.Field(TFrameField::Type).AsInteger() ==
                static_cast<int32_t>(TObjectKind::Caption)) {
            const std::string plain =
                ReadRtf(frames.Field(TFrameField::Description).AsBytes()).PlainText();
            text = "Caption \"" + QString::fromStdString(plain).trimmed() + "\"";
        }
    }
    // The table is shared with the rest of the program, so the limit to one frame must be lifted
    // again, or others would see only this frame's rows.
    frames.CancelRange();
    const std::string folder = parts_.engine->Folders().ProjectFolder();
    const bool audio = FrameAudioFile(FrameAudioBase(folder, frameId, n,
                                                     parts_.engine->Settings().Project().Version))
                           .has_value();
    parts_.showPanel("Frame " + QString::number(n) + (audio ? QString::fromUtf8(" ♪") : QString()),
                     text);
}

// Checks the menu entry that matches the frame's stored format; the action group unchecks the
// others. setChecked does not emit triggered, so showing a format does not start SetFormat. A
// frame without a known format leaves the marks unchanged.
void TFrameListController::ShowFrameFormat(int frameNumber) {
    const std::optional<TFrameFormatChoice> format = edits_.FrameFormat(frameNumber);
    if (!format)
        return;
    switch (*format) {
        case TFrameFormatChoice::Standard:
            actions_.standard1->setChecked(true);
            break;
        case TFrameFormatChoice::OptimisedColours:
            actions_.fullColor1->setChecked(true);
            break;
        case TFrameFormatChoice::Jpeg:
            actions_.jpeg1->setChecked(true);
            break;
        case TFrameFormatChoice::HighQuality:
            actions_.hiQuality1->setChecked(true);
            break;
    }
}

void TFrameListController::Step(int delta) {
    const int n = SelectedFrameNumber();
    const int target = n + delta;
    // Stops at both ends and when nothing is selected: from frame 1 a step of -1 gives 0, and
    // nothing is saved or opened.
    if (n == 0 || target < 1 || target > FrameCount())
        return;
    // Asked for before the selection moves, while the frame being left is still the one that is
    // open and selected.
    emit SaveObjectGeometryRequested();
    SelectFrame(target);
    FramesDblClick();
    UpdateFrameCommands();
}

// --- Deleting -------------------------------------------------------------------------

void TFrameListController::FrameDeleteExecute() {
    const QModelIndexList selected = parts_.ui->frames->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    // Remembered for choosing a frame after the deletion, when this selection is gone.
    const int first = SelectedFrameNumber();
    const QString text = selected.size() == 1 ? Text("FrameDeleteOne")
                                              : Text("FrameDeleteMany").arg(selected.size());
    if (!ConfirmWithOptOut(Window(), text, Text("ButtonYes"), confirmFrameDelete_,
                           Text("ButtonNo")))
        return;
    // The rows are turned into numbers before the edit, because the model reset in RunEdit makes
    // the indexes invalid.
    std::vector<int> numbers;
    for (const QModelIndex& index : selected)
        numbers.push_back(index.row() + 1);
    RunEdit("FrameEditDelete", FrameIdsOf(numbers), 0, [&] { edits_.DeleteFrames(numbers); });
    parts_.engine->FrameListEvents().FramesRenumbered();
    // With the last frame gone there is nothing to show or edit, so the window goes back to the
    // project list and project page, and the side panel is emptied.
    if (FrameCount() == 0) {
        openFrame_ = 0;
        parts_.ui->pscreens->setCurrentWidget(parts_.ui->projects);
        parts_.ui->pages->setCurrentWidget(parts_.ui->projectPage);
        parts_.showPanel({}, {});
        RefreshCaption();
        UpdateFrameCommands();
        return;
    }
    // The frame that moved up into the gap is selected, or the new last one. Deleting frames 9 and
    // 10 of 10 with frame 9 current gives the smaller of 9 and 8, which is frame 8.
    SelectFrame(std::min(first, FrameCount()));
    // The canvas would still show a frame that is gone or renumbered, so it is asked to open the
    // selected one.
    if (parts_.ui->pages->currentWidget() == parts_.ui->editorPage)
        emit OpenFrameRequested(SelectedFrameNumber());
    UpdateFrameCommands();
}

// --- Copy and paste --------------------------------------------------------------------

void TFrameListController::Copy1Click() {
    const int n = SelectedFrameNumber();
    // Without a selection only a picture can be copied, that of the open frame if there is one.
    if (n == 0) {
        CopyFrameToClipboard();
        return;
    }
    if (!edits_.LocateSelectedFrame(n))
        return;
    // Set before the clipboard is filled, so pasting inside this program works even if making the
    // clipboard data fails below.
    copiedFrameNumber_ = n;
    // Another running program pastes it from the system clipboard, beside
    // a picture for every other program.
    try {
        TFrameClip clip;
        clip.rows = edits_.FrameRowsOf(n);
        const int32_t id = clip.rows.FrameId();
        clip.picture = ReadFileBytes(parts_.frameFiles->FileName(id, kFramePictureExt));
        const std::string folder = parts_.engine->Folders().ProjectFolder();
        for (const std::vector<TValue>& row : clip.rows.rows) {
            // get_if gives null when the field holds another type or no value, so such rows are
            // passed over. Only image objects whose name has no "/" are taken, as the file is read
            // by joining that name to the project folder.
            const auto* kind = std::get_if<int32_t>(&row[FrameFieldIndex(TFrameField::Type)]);
            const auto* image = std::get_if<std::string>(&row[FrameFieldIndex(TFrameField::Image)]);
            if (kind && image && !image->empty() &&
                (*kind == static_cast<int32_t>(TObjectKind::Image) ||
                 *kind == static_cast<int32_t>(TObjectKind::RolloverImage)) &&
                image->find('/') == std::string::npos) {
                try {
                    clip.files.emplace_back(*image, ReadFileBytes(folder + *image));
                } catch (const TFileError&) {
                    // A missing object picture is missing in the copy too.
                }
            }
        }
        auto* data = new QMimeData;
        const std::string bytes = EncodeFrameClip(clip);
        data->setData(kFrameClipMimeType, QByteArray(bytes.data(), qsizetype(bytes.size())));
        data->setImageData(ToQImage(DecodeFramePicture(
            std::span(reinterpret_cast<const uint8_t*>(clip.picture.data()), clip.picture.size()),
            "clipboard")));
        // The clipboard takes ownership of the data object, which is why it is not deleted here.
        QApplication::clipboard()->setMimeData(data);
    } catch (const std::exception& error) {
        ShowError(error);
    }
    UpdateFrameCommands();
}

void TFrameListController::Paste1Click() {
    Paste(false);
}

void TFrameListController::PasteAtEndClick() {
    Paste(true);
}

void TFrameListController::Paste(bool atEnd) {
    // A paste needs a place, so without a selection the last frame is taken. In a project without
    // frames the selection stays at 0.
    if (SelectedFrameNumber() == 0 && FrameCount() > 0)
        SelectFrame(FrameCount());
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Our own copy first; then a frame of another running program; then a
    // picture of any program.
    if (copiedFrameNumber_ == -1 && data && data->hasFormat(kFrameClipMimeType)) {
        PasteClipboardFrame(*data, atEnd);
        return;
    }
    if (copiedFrameNumber_ == -1 && data && data->hasImage()) {
        ReplaceFrameWithClipboard();
        return;
    }
    if (copiedFrameNumber_ == -1) {
        ShowMessage(Text("PasteNothingCopied"));
        return;
    }
    const int selected = SelectedFrameNumber();
    if (!edits_.LocateSelectedFrame(selected))
        ShowMessage(Text("FrameNotFound"));
    // Stays empty if the edit throws, and then the selection from before is kept.
    std::optional<int> pasted;
    RunEdit("FrameEditPaste", {}, 0,
            [&] { pasted = edits_.PasteFrame(copiedFrameNumber_, selected, atEnd); });
    if (pasted)
        SelectFrame(*pasted);
}

bool TFrameListController::PasteClipboardFrame(const QMimeData& data, bool atEnd) {
    const QByteArray bytes = data.data(kFrameClipMimeType);
    TFrameClip clip;
    // Decoded before RunEdit starts, so data that cannot be read changes no frame and begins no
    // edit.
    try {
        clip = DecodeFrameClip(std::string_view(bytes.constData(), size_t(bytes.size())));
    } catch (const TFrameClipError& error) {
        ShowMessage(Text("ClipboardFrameRefused") + "\n" + QString::fromUtf8(error.what()));
        return false;
    }
    std::optional<int> pasted;
    const std::string folder = parts_.engine->Folders().ProjectFolder();
    const bool done = RunEdit("FrameEditPaste", {}, 0, [&] {
        // The new frame gets its id only while its rows are being pasted. PasteRows hands that id
        // to this function, which writes the picture under the file name belonging to it.
        pasted = edits_.PasteRows(clip.rows, SelectedFrameNumber(), atEnd, [&](int32_t id) {
            WriteFileAtomically(parts_.frameFiles->FileName(id, kFramePictureExt), clip.picture);
            for (const auto& [name, fileBytes] : clip.files)
                if (!std::filesystem::exists(folder + name))
                    WriteFileAtomically(folder + name, fileBytes);
        });
    });
    if (pasted)
        SelectFrame(*pasted);
    return done;
}

void TFrameListController::CopyFrameToClipboard() {
    // The frame on the canvas goes before the selected one, which may be another;
    // ReplaceFrameWithClipboard and SetFormat choose in the same way.
    const int n = openFrame_ > 0 ? openFrame_ : SelectedFrameNumber();
    if (n == 0)
        return;
    try {
        TBitmap picture;
        parts_.frameFiles->LoadFramePicture(n, picture);
        QApplication::clipboard()->setImage(ToQImage(picture));
    } catch (const std::exception& error) {
        ShowError(error);
    }
}

// --- Pictures ----------------------------------------------------------------------------

std::optional<bool> TFrameListController::AskCropOrResize() {
    // A function set here answers in place of the dialog. True means crop, false resize, and no
    // value that the user cancelled.
    if (askCropOrResize)
        return askCropOrResize();
    return parts_.options->AskCropOrResize();
}

void TFrameListController::InsertFrame(TInsertedPicture kind) {
    // The project's size is its first frame's.
    const std::optional<TBitmapSize> size = parts_.engine->FramePictureSize(1);
    // Without a first frame there is no size to fit the picture to, so nothing is inserted.
    if (!size)
        return;
    QStringList files;
    uint32_t colour = 0xFFFFFF;
    if (kind == TInsertedPicture::Picture) {
        files = QFileDialog::getOpenFileNames(Window(), Text("PictureDialogTitle"), {},
                                              Text("PictureDialogFilter"));
        if (files.isEmpty())
            return;
    } else {
        if (kind == TInsertedPicture::Coloured) {
            const QColor chosen = QColorDialog::getColor(Qt::white, Window());
            if (!chosen.isValid())
                return;
            // Packs the colour with red in the lowest byte, then green, then blue. Red 255, green
            // 128 and blue 0 give 0x0080FF, not the 0xFF8000 that Qt's own order would give.
            colour = uint32_t(chosen.red()) | uint32_t(chosen.green()) << 8 |
                     uint32_t(chosen.blue()) << 16;
        }
        // One empty name makes the loop in InsertFrames run once; a filled picture needs no file,
        // so the name is not read.
        files << QString();
    }
    InsertFrames(kind, files, size->Width, size->Height, colour);
}

int TFrameListController::InsertFrames(TInsertedPicture kind, const QStringList& files, int widthPx,
                                       int heightPx, uint32_t colour) {
    // Read once, because RunEdit refreshes the list and the selection after each insert. With
    // frame 5 selected and three files, the places are 5, 6 and 7, and the old frame 5 ends up as
    // frame 8. With no selection, 0 is passed each time.
    const int before = SelectedFrameNumber();
    // A filled picture is made in the frame's size, so there is nothing to ask about it.
    TFitMode mode = kind == TInsertedPicture::Picture ? TFitMode::Ask : TFitMode::Crop;
    int inserted = 0;
    int firstNumber = 0;
    for (const QString& file : files) {
        TBitmap picture;
        TInsertedPicture pictureKind = kind;
        if (kind == TInsertedPicture::Picture) {
            try {
                TImportedPicture imported = ReadPictureFile(file);
                picture = std::move(imported.picture);
                // The kind is chosen for each file, so JPEG and other pictures can be mixed in one
                // go.
                if (imported.jpeg)
                    pictureKind = TInsertedPicture::JpegPicture;
            } catch (const TPictureError& error) {
                // Frames from the files before stay.
                ShowMessage(Text("PictureRefused") + "\n" + QString::fromUtf8(error.what()));
                break;
            }
        } else {
            picture = FilledPicture(widthPx, heightPx, colour);
        }
        // Only a picture larger than the frame raises the question. Cancelling ends the loop, but
        // frames inserted before it stay.
        if (mode == TFitMode::Ask && ExceedsFrame(picture, widthPx, heightPx)) {
            const std::optional<bool> crop = AskCropOrResize();
            if (!crop)
                break;
            // Asked once for all the files chosen together.
            mode = *crop ? TFitMode::Crop : TFitMode::Resize;
        }
        // The mode can still be Ask here, namely when no picture so far was larger than the frame.
        const TBitmap fitted = FitImageToFrame(picture, widthPx, heightPx, mode);
        // Each one before the frame that was selected, in the order chosen.
        const int at = before > 0 ? before + inserted : 0;
        int number = 0;
        // Each file is an edit of its own, with its own beginEdit call. The first one that fails
        // ends the run.
        if (!RunEdit("FrameEditInsert", {}, 0,
                     [&] { number = edits_.InsertPictureFrame(fitted, at, pictureKind); }))
            break;
        // The old value is tested, so only the first insert sets the number that is selected at
        // the end.
        if (inserted++ == 0)
            firstNumber = number;
    }
    if (inserted > 0) {
        SelectFrame(firstNumber);
        if (parts_.ui->pages->currentWidget() == parts_.ui->editorPage)
            emit OpenFrameRequested(firstNumber);
    }
    return inserted;
}

// Both callbacks must be set, because ReplaceFrameWithClipboard calls pasteObject without a
// further test once this is true.
bool TFrameListController::ObjectCopied() const {
    return parts_.objectCopied && parts_.pasteObject && parts_.objectCopied();
}

void TFrameListController::ReplaceFrameWithClipboard() {
    // An object copied on the canvas goes first. UpdateFrameCommands renames the command for this
    // case, so both have to use the same test.
    if (ObjectCopied()) {
        parts_.pasteObject();
        return;
    }
    const int n = openFrame_ > 0 ? openFrame_ : SelectedFrameNumber();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (n == 0 || !data || !data->hasImage())
        return;
    if (TstdMessage::Show(Window(), Text("ProductName"), {}, Text("ReplaceWithClipboard"),
                          {Text("ButtonOk"), Text("ButtonCancel")}) != 0)
        return;
    // The size of the frame being replaced is used here, not that of frame 1 as in InsertFrame.
    const std::optional<TBitmapSize> size = parts_.engine->FramePictureSize(n);
    if (!size)
        return;
    TBitmap picture;
    try {
        picture = PictureOfImage(qvariant_cast<QImage>(data->imageData()), "clipboard");
    } catch (const TPictureError& error) {
        ShowMessage(Text("PictureRefused") + "\n" + QString::fromUtf8(error.what()));
        return;
    }
    TFitMode mode = TFitMode::Ask;
    // A picture no larger than the frame is not asked about and goes on in Ask mode.
    if (ExceedsFrame(picture, size->Width, size->Height)) {
        const std::optional<bool> crop = AskCropOrResize();
        if (!crop)
            return;
        mode = *crop ? TFitMode::Crop : TFitMode::Resize;
    }
    const TBitmap fitted = FitImageToFrame(picture, size->Width, size->Height, mode);
    // The id is passed twice: as the touched frame and as the frame whose picture beginEdit is to
    // keep. The other edits pass 0 there, and so does this one if the frame was not found.
    const std::vector<int32_t> replaced = FrameIdsOf({n});
    RunEdit("FrameEditReplacePicture", replaced, replaced.empty() ? 0 : replaced.front(),
            [&] { edits_.ReplaceFramePicture(n, fitted); });
    SelectFrame(n);
    // The canvas still shows the old picture, so the frame is opened again, but only if it is the
    // open one.
    if (openFrame_ == n)
        emit OpenFrameRequested(n);
}

// --- Order, format and the grid ------------------------------------------------------------

void TFrameListController::FrameDropped(int source, int target) {
    if (SelectedFrameNumber() == 0 || source < 1)
        return;
    const int count = FrameCount();
    // Empty space stands for the last frame; the last frame dropped there stays.
    if (target == 0) {
        if (source == count)
            return;
        // With 8 frames, frame 3 dropped on empty space goes to place 8.
        target = count;
    }
    // A drop on itself changes nothing, and returning here keeps the project from being marked
    // modified and rebuilt for it.
    if (source == target)
        return;
    RunEdit("FrameEditMove", {}, 0, [&] { edits_.MoveFrame(source, target); });
    SelectFrame(target);
}

void TFrameListController::SetFormat(TFrameFormatChoice choice) {
    const int n = openFrame_ > 0 ? openFrame_ : SelectedFrameNumber();
    // Standard is set without a question. The other formats ask first, unless the user has opted
    // out of that question.
    bool asked = true;
    switch (choice) {
        case TFrameFormatChoice::Standard:
            break;
        case TFrameFormatChoice::OptimisedColours:
            asked = ConfirmWithOptOut(Window(), Text("FullColorText"), Text("ButtonOk"),
                                      confirmFullColor_, Text("ButtonCancel"));
            break;
        case TFrameFormatChoice::Jpeg:
            asked = ConfirmWithOptOut(Window(), Text("JpegText"), Text("ButtonOk"), confirmJpeg_,
                                      Text("ButtonCancel"));
            break;
        case TFrameFormatChoice::HighQuality:
            asked = ConfirmWithOptOut(Window(), Text("HiQualityText"), Text("ButtonOk"),
                                      confirmHiQuality_);
            break;
    }
    // A refused question or a missing frame skips the edit but still reaches the last line.
    if (asked && n > 0) {
        if (!edits_.LocateSelectedFrame(n))
            ShowMessage(Text("SelectedFrameNotFound"));
        else
            RunEdit("FrameEditFormat", FrameIdsOf({n}), 0,
                    [&] { edits_.SetFrameFormat(n, choice); });
    }
    // The click has already checked the new format in the menu. Reading the frame's real format
    // again moves the mark back if the question was refused or the edit failed.
    ShowFrameFormat(n);
}

void TFrameListController::Info1Click() {
    QStackedWidget* pages = parts_.ui->pages;
    // The page being shown decides, not the action's check mark, which the click has already
    // switched. The mark is then set to fit the page.
    if (pages->currentWidget() == parts_.ui->advancedGrid) {
        pages->setCurrentWidget(parts_.ui->projectPage);
        actions_.info1->setChecked(false);
    } else {
        // Filled before it is shown, since RefreshFrames passes over a hidden grid.
        grid_->Refresh();
        pages->setCurrentWidget(parts_.ui->advancedGrid);
        actions_.info1->setChecked(true);
    }
    RefreshCaption();
    UpdateFrameCommands();
}

// --- Commands and caption -------------------------------------------------------------------

void TFrameListController::UpdateFrameCommands() {
    // Works the states out from the list, the selection and the clipboard alone, so it may be
    // called at any time and more than once.
    const int count = FrameCount();
    const int selected = SelectedFrameNumber();
    const bool onCanvas = parts_.ui->pages->currentWidget() == parts_.ui->editorPage;
    const TFrameListActions& a = actions_;
    // With 5 frames and frame 5 selected, previous is on, next is off, and pasting at the end is
    // offered. With nothing selected all three are off.
    a.previousFrame->setEnabled(selected > 1);
    a.nextFrame->setEnabled(selected > 0 && selected < count);
    // A menu in the menu bar is shown or hidden through its action, so it is the action that is
    // hidden while there are no frames.
    a.frameMenu->menuAction()->setVisible(count > 0);
    a.insertMenu->menuAction()->setVisible(count > 0);
    a.frameMenu->setEnabled(selected > 0);
    a.listPopup->setEnabled(selected > 0);
    for (QAction* command : {a.openFrame, a.frameDelete, a.copy1, a.standard1, a.fullColor1,
                             a.jpeg1, a.hiQuality1, a.copyFrameToClipboard})
        command->setEnabled(selected > 0);
    a.paste1->setEnabled(count > 0);
    // Offered only with the last frame selected.
    a.pasteAtEnd->setVisible(selected > 0 && selected == count);
    a.pasteAtEnd->setEnabled(selected > 0 && selected == count);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // An object waiting to be pasted goes before the clipboard's picture.
    const bool objectCopied = ObjectCopied();
    // One action serves two commands. Its text and its enabled state follow the same order as
    // ReplaceFrameWithClipboard: first the copied object, then the clipboard's picture, which also
    // needs a selected frame.
    a.replaceFrameWithClipboard->setText(
        Text(objectCopied ? "MenuObjectPaste" : "MenuReplaceFrameWithClipboard"));
    a.replaceFrameWithClipboard->setEnabled(objectCopied ||
                                            (selected > 0 && data && data->hasImage()));
    for (QAction* command : {a.insertImageFrame, a.insertBlankFrame, a.insertColoredFrame})
        command->setEnabled(count > 0);
    a.info1->setEnabled(count > 0);
    a.use1ColorPalette1->setEnabled(count > 0);
    Q_UNUSED(onCanvas);
}

void TFrameListController::RefreshCaption() {
    // While a frame shows, the canvas keeps the caption ("frame n of m").
    if (parts_.ui->pages->currentWidget() == parts_.ui->editorPage && openFrame_ > 0)
        return;
    parts_.refreshCaption();
}

}  // namespace vidlomar
