/*
 * Records edits as steps on a QUndoStack and puts them back on undo and redo. An outermost scope
 * watches the frames it touches; its Commit hands the finished edit and the files kept so far to
 * Record, which adds the files needed for each direction and pushes a command. The command later
 * calls Restore, which changes the table, then the files, then tells the engine and listeners.
 * Scopes and history share the open scope's address, a generation number that voids scopes of a
 * former project, and the candidate frames whose files are deleted once nothing names them.
 */
#include "main_window/edit_history.h"

#include <QAction>
#include <QKeySequence>
#include <QUndoCommand>
#include <algorithm>
#include <exception>
#include <filesystem>

#include "engine/capture_engine.h"
#include "errors.h"
#include "frames/frames.h"
#include "strings/ui_text.h"

namespace vidlomar {

// One recorded edit on the stack. The edit is done when it is pushed, so the
// first redo, which QUndoStack runs on push, does nothing.
class TFrameEditCommand final : public QUndoCommand {
  public:
    // QUndoStack merges commands of the same id; the key decides.
    static constexpr int kMergeableId = 1;

    TFrameEditCommand(TEditHistory& history, const QString& label, TFrameEdit edit,
                      TEditHistory::TStepFiles files, QString mergeKey)
        : QUndoCommand(label),
          history_(history),
          edit_(std::move(edit)),
          files_(std::move(files)),
          mergeKey_(std::move(mergeKey)) {}

    // QUndoStack never merges commands whose id is -1. Steps without a key, or with kept files,
    // therefore stay steps of their own.
    int id() const override { return mergeKey_.isEmpty() || HasFiles() ? -1 : kMergeableId; }
    bool mergeWith(const QUndoCommand* other) override {
        // The cast holds because QUndoStack offers only commands of the same id, and Record pushes
        // no other type. The key is compared before Absorb, which changes this edit.
        const auto* next = static_cast<const TFrameEditCommand*>(other);
        if (next->mergeKey_ != mergeKey_ || next->HasFiles() || !edit_.Absorb(next->edit_))
            return false;
        // Moved there and back: the step goes.
        setObsolete(edit_.Empty());
        return true;
    }

    void undo() override { history_.Restore(edit_, files_, true); }
    void redo() override {
        // On a push the flag is still false, so the finished edit is not applied twice; each later
        // call is a real redo.
        if (pushed_)
            history_.Restore(edit_, files_, false);
        pushed_ = true;
    }

    const TFrameEdit& Edit() const { return edit_; }
    size_t ByteSize() const { return sizeof(*this) + edit_.ByteSize(); }

  private:
    bool HasFiles() const { return !files_.before.empty() || !files_.after.empty(); }

    TEditHistory& history_;
    TFrameEdit edit_;
    TEditHistory::TStepFiles files_;
    QString mergeKey_;
    bool pushed_ = false;
};

// --- TEditScope -------------------------------------------------------------------

TEditScope::TEditScope(TEditHistory* history, QString label, std::vector<int32_t> touchedFrameIds)
    : history_(history), label_(std::move(label)), generation_(history->generation_) {
    recorder_.emplace(history_->frames_, std::move(touchedFrameIds));
    // From here on, a nested Begin and the history's own Touch and KeepFramePicture find this
    // scope by its address.
    history_->openScope_ = this;
}

// A joined scope has no recorder, so its Commit does nothing and its touches go to the outer
// scope, which must outlive it. With a null outer it is fully inert, as Begin wants during a
// restore.
TEditScope::TEditScope(TEditHistory* history, TEditScope* outer)
    : history_(history), outer_(outer) {}

TEditScope::TEditScope(TEditScope&& other) noexcept
    : history_(other.history_),
      outer_(other.outer_),
      label_(std::move(other.label_)),
      mergeKey_(std::move(other.mergeKey_)),
      recorder_(std::move(other.recorder_)),
      keptBefore_(std::move(other.keptBefore_)),
      generation_(other.generation_),
      done_(other.done_) {
    // The moved-from scope must neither record nor be found: it is marked done, its recorder is
    // dropped, and the history's pointer moves to the new address.
    other.done_ = true;
    other.recorder_.reset();
    if (history_ && history_->openScope_ == &other)
        history_->openScope_ = this;
}

// Leaving without Commit frees the place for the next edit. A joined scope is never the registered
// one, so its end leaves the outer scope open.
TEditScope::~TEditScope() {
    if (history_ && history_->openScope_ == this)
        history_->openScope_ = nullptr;
}

void TEditScope::Touch(int32_t frameId) {
    if (outer_)
        outer_->Touch(frameId);
    else if (recorder_ && !done_)
        recorder_->Touch(frameId);
}

void TEditScope::KeepFramePicture(int32_t frameId) {
    if (outer_) {
        outer_->KeepFramePicture(frameId);
        return;
    }
    if (!recorder_ || done_)
        return;
    // Only the first call for a frame counts: a second copy would hold a picture this same edit
    // had already rewritten.
    const bool kept =
        std::any_of(keptBefore_.begin(), keptBefore_.end(),
                    [frameId](const auto& files) { return files->FrameId() == frameId; });
    if (!kept)
        keptBefore_.push_back(history_->store_.Keep(history_->DataFolder(), frameId));
}

void TEditScope::SetMergeKey(QString key) {
    if (!outer_)
        mergeKey_ = std::move(key);
}

void TEditScope::Commit() {
    if (outer_ || !recorder_ || done_)
        return;
    done_ = true;
    // Closed before Record pushes the step, because the push emits stack signals and their
    // listeners should find no open edit.
    if (history_->openScope_ == this)
        history_->openScope_ = nullptr;
    if (generation_ != history_->generation_)
        return;  // the table is another project's now
    TFrameEdit edit = recorder_->Finish();
    recorder_.reset();
    history_->Record(label_, std::move(edit), std::move(keptBefore_), mergeKey_);
}

// --- TEditHistory -----------------------------------------------------------------

TEditHistory::TEditHistory(TFrames& frames, TCaptureEngine& engine,
                           std::function<void()> markModified, const std::string& homeFolder,
                           QObject* parent)
    : QObject(parent),
      frames_(frames),
      engine_(engine),
      markModified_(std::move(markModified)),
      store_(TFrameFileStore::FolderIn(homeFolder)) {
    // QUndoStack accepts a limit only while it is empty. Past it, the oldest step is deleted along
    // with its hold on kept files.
    stack_.setUndoLimit(kUndoLimit);
    TFrameFileStore::RemoveStaleFolders(homeFolder);
    connect(&stack_, &QUndoStack::indexChanged, this, [this] { UpdateActions(); });
    connect(&stack_, &QUndoStack::cleanChanged, this, [this] { UpdateActions(); });
}

TEditHistory::~TEditHistory() {
    // The steps' kept files before the store's folder; the menu may be gone.
    undo_.clear();
    redo_.clear();
    // Clearing can emit indexChanged and so reach UpdateActions, which skips the pointers emptied
    // above.
    stack_.clear();
}

// Three outcomes: a scope joined to the open one, an inert scope while a step is being put back,
// or a new outermost scope that becomes the open one.
TEditScope TEditHistory::Begin(const QString& label, std::vector<int32_t> touchedFrameIds) {
    if (openScope_)
        return TEditScope(this, openScope_);
    if (restoring_)
        return TEditScope(this, nullptr);  // records nothing
    dataFolder_ = engine_.Folders().ProjectFolder();
    return TEditScope(this, label, std::move(touchedFrameIds));
}

void TEditHistory::KeepFramePicture(int32_t frameId) {
    if (openScope_)
        openScope_->KeepFramePicture(frameId);
}

void TEditHistory::Touch(int32_t frameId) {
    if (openScope_)
        openScope_->Touch(frameId);
}

std::string TEditHistory::DataFolder() {
    if (dataFolder_.empty())
        dataFolder_ = engine_.Folders().ProjectFolder();
    return dataFolder_;
}

void TEditHistory::Record(const QString& label, TFrameEdit edit,
                          std::vector<std::shared_ptr<const TKeptFrameFiles>> keptBefore,
                          const QString& mergeKey) {
    // A rewritten picture may leave the table unchanged, so kept files alone are enough for a
    // step.
    if (edit.Empty() && keptBefore.empty())
        return;
    TStepFiles files;
    const std::string folder = DataFolder();
    // A rewritten picture comes back on undo, the new one on redo.
    for (const auto& kept : keptBefore)
        files.after.push_back(store_.Keep(folder, kept->FrameId()));
    files.before = std::move(keptBefore);
    // A deleted frame's files are as it left them; they come back on undo in
    // case a later frame of the same id wrote over them.
    for (const int32_t id : edit.RemovedFrames()) {
        // A frame whose picture was rewritten and which was then deleted in one edit already has
        // its earlier files here; those are the ones undo needs.
        const bool kept = std::any_of(files.before.begin(), files.before.end(),
                                      [id](const auto& f) { return f->FrameId() == id; });
        if (!kept)
            files.before.push_back(store_.Keep(folder, id));
        candidates_.insert(id);
    }
    // An added frame's files stay when it is undone and come back on redo.
    for (const int32_t id : edit.AddedFrames()) {
        files.after.push_back(store_.Keep(folder, id));
        candidates_.insert(id);
    }
    // An undo or redo since ends any run: the next nudge starts a new step.
    const QString key =
        mergeKey.isEmpty() ? QString() : mergeKey + '#' + QString::number(restoreCount_);
    // The stack owns the command from here. The push also deletes steps that were undone; their
    // frames stay in candidates_, so their files can still be removed later.
    stack_.push(new TFrameEditCommand(*this, label, std::move(edit), std::move(files), key));
}

void TEditHistory::Restore(const TFrameEdit& edit, const TStepFiles& files, bool undo) {
    // While this is set, Begin gives inert scopes, so work set off by the restore is not recorded
    // as a new edit. It is cleared before Restored is emitted.
    restoring_ = true;
    ++restoreCount_;
    try {
        if (undo)
            edit.Undo(frames_);
        else
            edit.Redo(frames_);
        const std::string folder = DataFolder();
        for (const auto& kept : undo ? files.before : files.after)
            kept->PutBack(folder);
    } catch (const std::exception& error) {
        if (showError_)
            showError_(QString::fromUtf8(error.what()));
    }
    // Also done after an error, since the table may have changed before the exception came.
    engine_.Operations().ScanHighest();
    engine_.UserFlags().SetCompleteRebuild(true);
    if (markModified_)
        markModified_();
    restoring_ = false;
    emit Restored();
}

// Refused during an open edit, whose recorder would otherwise see the table change beneath it.
void TEditHistory::Undo() {
    if (!openScope_)
        stack_.undo();
}

void TEditHistory::Redo() {
    if (!openScope_)
        stack_.redo();
}

size_t TEditHistory::ByteSize() const {
    size_t bytes = 0;
    for (int i = 0; i < stack_.count(); ++i)
        bytes += static_cast<const TFrameEditCommand*>(stack_.command(i))->ByteSize();
    return bytes;
}

void TEditHistory::AttachActions(QAction* undo, QAction* redo) {
    undo_ = undo;
    redo_ = redo;
    undo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    redo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(undo_, &QAction::triggered, this, &TEditHistory::Undo);
    connect(redo_, &QAction::triggered, this, &TEditHistory::Redo);
    UpdateActions();
}

void TEditHistory::UpdateActions() {
    if (undo_) {
        undo_->setEnabled(stack_.canUndo());
        undo_->setText(stack_.canUndo() ? Text("MenuUndoWhat").arg(stack_.undoText())
                                        : Text("MenuUndo"));
    }
    if (redo_) {
        redo_->setEnabled(stack_.canRedo());
        redo_->setText(stack_.canRedo() ? Text("MenuRedoWhat").arg(stack_.redoText())
                                        : Text("MenuRedo"));
    }
}

// Reads the stored rows directly and skips those whose id cell holds no int32_t. An inactive table
// gives an empty set.
std::set<int32_t> TEditHistory::TableFrameIds() const {
    std::set<int32_t> ids;
    if (!frames_.Active())
        return ids;
    constexpr size_t kFrameIdCell = static_cast<size_t>(TFrameField::FrameID);
    frames_.ForEachStoredRow([&](TBookmark, const TPackedCells& cells) {
        const TValue id = cells.Value(kFrameIdCell);
        if (const auto* value = std::get_if<int32_t>(&id))
            ids.insert(*value);
    });
    return ids;
}

// Only candidates are considered, and one survives if the saved table, a remaining step or, with
// `tableToo`, a current row names it.
void TEditHistory::RemoveUnneededFiles(bool tableToo) {
    if (candidates_.empty() || dataFolder_.empty())
        return;
    std::error_code error;
    if (!std::filesystem::is_directory(dataFolder_, error)) {
        candidates_.clear();
        return;
    }
    std::set<int32_t> named = savedFrames_;
    if (tableToo)
        named.merge(TableFrameIds());
    const auto namedBySteps = [this](int32_t id) {
        for (int i = 0; i < stack_.count(); ++i) {
            const TFrameEdit& edit =
                static_cast<const TFrameEditCommand*>(stack_.command(i))->Edit();
            for (const TFrameNumbering* numbering :
                 {&edit.NumberingBefore(), &edit.NumberingAfter()}) {
                // Both numberings must be sorted by frame id. The comparison looks at the id
                // alone, so the 0 in the searched pair has no meaning.
                if (std::binary_search(
                        numbering->begin(), numbering->end(), std::make_pair(id, 0),
                        [](const auto& a, const auto& b) { return a.first < b.first; }))
                    return true;
            }
        }
        return false;
    };
    for (auto it = candidates_.begin(); it != candidates_.end();) {
        if (named.count(*it) || namedBySteps(*it)) {
            ++it;
            continue;
        }
        try {
            RemoveFrameFiles(dataFolder_, *it);
        } catch (const TFileError& failure) {
            // Left for the project list's clean-up.
            if (showError_)
                showError_(QString::fromUtf8(failure.what()));
        }
        // Dropped even when the removal failed, so the error is shown once and not at each save.
        it = candidates_.erase(it);
    }
}

// Candidates are dropped here without removing files, so ProjectClosed has to come first for a
// project being replaced.
void TEditHistory::ProjectOpened() {
    ForgetSteps();
    candidates_.clear();
    dataFolder_ = engine_.Folders().ProjectFolder();
    savedFrames_ = TableFrameIds();
}

void TEditHistory::ProjectSaved() {
    // Save As may have moved the project to another data folder.
    dataFolder_ = engine_.Folders().ProjectFolder();
    savedFrames_ = TableFrameIds();
    RemoveUnneededFiles(true);
}

// Steps go first, since they would still name their frames, and unsaved rows do not count. With
// frames 1 and 2 saved, adding 3 and deleting 2 without saving removes the files of 3 and keeps
// those of 2, as the saved table still names it.
void TEditHistory::ProjectClosed() {
    ForgetSteps();
    RemoveUnneededFiles(false);
    candidates_.clear();
    savedFrames_.clear();
    dataFolder_.clear();
}

// Candidates and saved frames remain, so the next save or close can still remove what the
// forgotten steps left.
void TEditHistory::Clear() {
    ForgetSteps();
}

void TEditHistory::ForgetSteps() {
    stack_.clear();
    // A scope still alive holds the old number, so its Commit returns without recording.
    ++generation_;
    openScope_ = nullptr;
}

}  // namespace vidlomar
