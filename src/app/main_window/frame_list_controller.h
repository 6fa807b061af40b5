#pragma once
// The frame list of the open project: the thumbnails `frames` on the start
// page, their selection and side panel, the Frame and Insert menus and the
// list's pop-up, and every command on whole frames (open, step, delete, copy
// and paste, reorder by drop, insert picture, blank and coloured frames, the
// frame format, the clipboard's pictures and frames, the advanced grid). The
// table work is the core's (editing/frame_list_edits.h); this asks and shows.
//
// The canvas is reached through signals only: OpenFrameRequested asks it to
// open a frame, and StepRequested from it comes back to Step. GUI thread only.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "editing/frame_list_edits.h"
#include "main_window/frame_list_actions.h"

class QMainWindow;
class QMimeData;

namespace vidlomar {

class TCaptureEngine;
class TFrameFiles;
class TFrameListModel;
class TFramesTableModel;
class TFrames;
class TOptionsController;
class TProjectCommands;
struct TMainWindowUi;

class TFrameListController : public QObject {
    Q_OBJECT
  public:
    struct TParts {
        QMainWindow* window = nullptr;
        const TMainWindowUi* ui = nullptr;
        TCaptureEngine* engine = nullptr;
        TFrames* frames = nullptr;
        TFrameFiles* frameFiles = nullptr;
        TProjectCommands* commands = nullptr;
        TOptionsController* options = nullptr;
        std::function<void(const QString& heading, const QString& text)> showPanel;
        // The window caption's project part changed (name, open, saved).
        std::function<void()> refreshCaption;
        // Opens one user edit for the edit history: the frames it changes by
        // FrameID, and the frame whose picture it rewrites (0: none). The
        // returned function ends it, recording it when its argument is
        // true. Unset: nothing is recorded.
        std::function<std::function<void(bool record)>(
            const QString& label, std::vector<int32_t> touchedFrameIds, int32_t keptPictureId)>
            beginEdit;
        // An object copied on the canvas waits for Paste; "replace frame with
        // clipboard" pastes it instead (pasteObject). Unset: never.
        std::function<bool()> objectCopied;
        std::function<void()> pasteObject;
    };
    // All parts must outlive this object: the window deletes it before its
    // engine goes.
    TFrameListController(TParts parts, QObject* parent = nullptr);
    ~TFrameListController() override;

    // --- The contract with the canvas and the rest of the window ---------------
    int SelectedFrameNumber() const;  // 1-based, 0 = none
    void SelectFrame(int frameNumber);
    int FrameCount() const;
    // While set (the thumbnails of a project being rebuilt), FramesDblClick does nothing.
    void SetBusyRebuilding(bool busy) { busyRebuilding_ = busy; }
    void SetThumbnailStale() { thumbnailStale_ = true; }
    bool ThumbnailStale() const { return thumbnailStale_; }
    // Writes the open frame's thumbnail from the canvas picture when stale.
    void RefreshThumbnail(const QImage& renderedFrame);
    // Opens every frame in turn, each writing its thumbnail from what the
    // canvas shows, behind a progress window that can cancel it; the list
    // opens nothing meanwhile. False when cancelled before the last frame.
    bool RebuildThumbnails(int frameCount);
    const TFrameListActions& Actions() const { return actions_; }
    TFrameListModel& Model() { return *model_; }
    // The canvas shows frame `frameNumber` (0 = none): the caption and the
    // format ticks follow it.
    void SetOpenFrame(int frameNumber);
    int OpenFrame() const { return openFrame_; }
    // The questions' answers, for callers that do not ask (tests drive the
    // dialogs themselves): crop (true) or resize.
    std::function<std::optional<bool>()> askCropOrResize;

  public slots:
    void RefreshFrames();
    // A project opened (true) or closed: the list shows or gives way to the projects.
    void ProjectShown(bool open);
    void FramesDblClick();
    void framesClick();
    void FrameDeleteExecute();
    void Copy1Click();
    void Paste1Click();
    void PasteAtEndClick();
    void InsertFrame(TInsertedPicture kind);
    void ReplaceFrameWithClipboard();
    void CopyFrameToClipboard();
    void Info1Click();
    void Step(int delta);
    void UpdateFrameCommands();
    void MarkModified();
    void RefreshCaption();

    // Inserts frames of `files` (empty names for a blank or coloured frame
    // of `colour`) before the selected frame, asking crop or resize at most
    // once; returns how many were inserted.
    int InsertFrames(TInsertedPicture kind, const QStringList& files, int widthPx, int heightPx,
                     uint32_t colour);

  signals:
    void OpenFrameRequested(int frameNumber);
    // The frames changed under the open frame (deleted, moved, replaced).
    void FramesChanged();
    // Before a step: the canvas stores the open frame's object geometry.
    void SaveObjectGeometryRequested();

  private:
    void Connect();
    void FrameDropped(int source, int target);
    void SetFormat(TFrameFormatChoice choice);
    void ShowFrameFormat(int frameNumber);
    void Paste(bool atEnd);
    bool PasteClipboardFrame(const QMimeData& data, bool atEnd);
    void ShowMessage(const QString& text);
    void ShowError(const std::exception& error);
    // Runs one table edit under `label` as one step of the edit history:
    // errors are shown, the list is refreshed and the project marked
    // modified when it ran through.
    bool RunEdit(const char* label, std::vector<int32_t> touchedFrameIds, int32_t keptPictureId,
                 const std::function<void()>& edit);
    // The FrameIDs of the frames with these numbers.
    std::vector<int32_t> FrameIdsOf(const std::vector<int>& frameNumbers);
    std::optional<bool> AskCropOrResize();
    bool ObjectCopied() const;
    QWidget* Window() const;

    TParts parts_;
    TFrameListEdits edits_;
    TFrameListActions actions_;
    std::unique_ptr<TFrameListModel> model_;
    TFramesTableModel* grid_ = nullptr;
    int copiedFrameNumber_ = -1;
    int openFrame_ = 0;
    bool busyRebuilding_ = false;
    bool thumbnailStale_ = false;
    // The opt-outs, true until the user ticks "do not show again".
    bool confirmFrameDelete_ = true;
    bool confirmFullColor_ = true;
    bool confirmJpeg_ = true;
    bool confirmHiQuality_ = true;
};

}  // namespace vidlomar
