#pragma once
// Undo and redo of the edits of the open project's frames and objects: a
// QUndoStack of recorded edits (editing/frame_edit_record.h) with the frame
// files each one replaced or left behind (editing/kept_frame_files.h).
//
// An edit is wrapped where it is made:
//     auto scope = history.Begin(Text("EditDeleteFrame"), {frameId});
//     <the operation>;
//     scope.Commit();
// A scope left without Commit records nothing (the table stays as the edit
// left it). A Begin inside another scope joins the outer edit. After an undo
// or a redo the table and files are as they were, the engine's frame count
// and last frame id are scanned again, the project is marked modified with
// the complete-rebuild flag set, and Restored is emitted so the frame list
// and canvas reload.
//
// Files: those of frames an edit deleted stay on disk while a step can bring
// the frames back; when the project is saved, closed or another opened, the
// files of frames that the history deleted or added, that no row and no
// remaining step names and that the saved table does not name either, are
// removed. Other files are never touched.
//
// GUI thread only.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUndoStack>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "editing/frame_edit_record.h"
#include "editing/kept_frame_files.h"

class QAction;

namespace vidlomar {

class TCaptureEngine;
class TEditHistory;
class TFrames;

class TEditScope {
  public:
    TEditScope(TEditScope&& other) noexcept;
    TEditScope& operator=(TEditScope&&) = delete;
    ~TEditScope();

    // Before changing a frame that was not named at Begin.
    void Touch(int32_t frameId);
    // Before rewriting frame `frameId`'s picture (replacing it from the
    // clipboard, merging an image into it): keeps its files for undo.
    void KeepFramePicture(int32_t frameId);
    // Steps committed one after another with the same non-empty key become
    // one step (a run of arrow-key nudges of one object), as long as the
    // earlier one is still the last step and nothing was undone between.
    void SetMergeKey(QString key);
    // Records the edit as one step (nothing when it changed nothing).
    void Commit();

  private:
    friend class TEditHistory;
    TEditScope(TEditHistory* history, QString label, std::vector<int32_t> touchedFrameIds);
    // A scope inside another: its work joins the outer one's.
    TEditScope(TEditHistory* history, TEditScope* outer);

    TEditHistory* history_;
    TEditScope* outer_ = nullptr;
    QString label_;
    QString mergeKey_;
    std::optional<TFrameEditRecorder> recorder_;
    std::vector<std::shared_ptr<const TKeptFrameFiles>> keptBefore_;
    // The history's generation when the scope began: a project closed or
    // opened since makes the scope record nothing.
    uint64_t generation_ = 0;
    bool done_ = false;
};

class TEditHistory final : public QObject {
    Q_OBJECT
  public:
    static constexpr int kUndoLimit = 100;

    // `markModified` marks the open project changed. The store folder for
    // kept files is made in `homeFolder` when first needed.
    TEditHistory(TFrames& frames, TCaptureEngine& engine, std::function<void()> markModified,
                 const std::string& homeFolder, QObject* parent = nullptr);
    ~TEditHistory() override;

    TEditScope Begin(const QString& label, std::vector<int32_t> touchedFrameIds = {});
    // KeepFramePicture and Touch of the open scope; nothing without one.
    void KeepFramePicture(int32_t frameId);
    void Touch(int32_t frameId);

    // The Edit menu's items: enabled while there is a step, their texts
    // naming it, Ctrl+Z and Ctrl+Shift+Z / Ctrl+Y.
    void AttachActions(QAction* undo, QAction* redo);
    bool CanUndo() const { return stack_.canUndo(); }
    bool CanRedo() const { return stack_.canRedo(); }
    void Undo();
    void Redo();
    int StepCount() const { return stack_.count(); }
    // Memory the steps hold.
    size_t ByteSize() const;
    // An error while putting a step back is shown through this.
    void SetErrorHandler(std::function<void(const QString&)> handler) {
        showError_ = std::move(handler);
    }

    // --- The open project's life ---------------------------------------------
    // After a project was opened: no steps; its frames are the saved ones.
    void ProjectOpened();
    // After a save: the saved frames are those of the table; files nobody
    // needs are removed.
    void ProjectSaved();
    // The project is let go (closed, or another one opens): no steps, and
    // the files of frames the saved table does not name are removed.
    void ProjectClosed();
    // Frames were recorded into the table outside the history: no steps.
    void Clear();

  signals:
    // After an undo or a redo.
    void Restored();

  private:
    friend class TEditScope;
    friend class TFrameEditCommand;
    struct TStepFiles {
        std::vector<std::shared_ptr<const TKeptFrameFiles>> before;  // put back on undo
        std::vector<std::shared_ptr<const TKeptFrameFiles>> after;   // put back on redo
    };

    void Record(const QString& label, TFrameEdit edit,
                std::vector<std::shared_ptr<const TKeptFrameFiles>> keptBefore,
                const QString& mergeKey = {});
    void Restore(const TFrameEdit& edit, const TStepFiles& files, bool undo);
    std::string DataFolder();
    // Removes the files of candidate frames that nothing names; `tableToo`:
    // the rows of the table count as names.
    void RemoveUnneededFiles(bool tableToo);
    std::set<int32_t> TableFrameIds() const;
    void UpdateActions();
    // No steps, and an open scope records nothing.
    void ForgetSteps();

    TFrames& frames_;
    TCaptureEngine& engine_;
    std::function<void()> markModified_;
    std::function<void(const QString&)> showError_;
    TFrameFileStore store_;  // before the stack: the steps' kept files go first
    QUndoStack stack_;
    TEditScope* openScope_ = nullptr;
    bool restoring_ = false;
    uint64_t generation_ = 0;
    uint64_t restoreCount_ = 0;
    std::string dataFolder_;
    // Frames the steps deleted or added, whose files may be left over.
    std::set<int32_t> candidates_;
    // The frames of the table on disk.
    std::set<int32_t> savedFrames_;
    QPointer<QAction> undo_;
    QPointer<QAction> redo_;
};

}  // namespace vidlomar
