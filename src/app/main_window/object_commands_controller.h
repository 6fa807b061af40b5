#pragma once
// The commands on the objects of the frame open in the editor: the Insert
// menu's seven kinds, the object pop-up menu (properties, delete, copy, cut,
// paste, duplicate, the four stacking commands, attach to, merge image into
// frame) and the canvas pop-up. Each command asks the core's editing
// operations, records one edit, marks the project modified and redraws the
// canvas. Commands are available only while page 1 shows a frame.
//
// The object clipboard is also the system clipboard: an object copied here
// can be pasted in another running program, and a picture copied elsewhere
// pastes as an image object.
//
// Handed, not owning, the engine, the frames table, the frame files and the
// canvas controller; each must outlive this object. GUI thread only.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "editing/object_properties.h"
#include "frames/frame_codes.h"
#include "table/mem_table.h"

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QStackedWidget;
class QToolBar;
class QWidget;

namespace vidlomar {

class TCanvasController;
class TCaptureEngine;
class TFrameFiles;
class TFrames;

// How an object's properties page ended.
enum class TPropertiesResult { NoPage, Accepted, Cancelled };

class TObjectCommandsController : public QObject {
    Q_OBJECT
  public:
    struct TParts {
        QMainWindow* window = nullptr;
        // The Insert menu the object kinds join; unset: one of their own,
        // before `insertBefore` on the menu bar.
        QMenu* insertMenu = nullptr;
        QMenu* insertBefore = nullptr;
        QToolBar* toolbar = nullptr;  // gets the insert and properties buttons
        QStackedWidget* pages = nullptr;
        QWidget* editorPage = nullptr;
        std::function<void()> markModified;
        std::function<void()> setCompleteRebuild;
        std::function<THighlightDefaults()> highlightDefaults;
        // The alignment of the last confirmed caption (0 left, 1 centre, 2 right).
        std::function<int()> lastAlignment;
        // Opens the properties page of object `name`; `newObject` when it was
        // just made. Unset: no page.
        std::function<TPropertiesResult(const QString& name, bool newObject)> showProperties;
        // The merge question; unset asks nothing and merges.
        std::function<bool()> confirmMerge;
        // A picture file for a new image; empty when cancelled. Unset: the
        // file dialog.
        std::function<QString()> choosePicture;
        // Unset: the program's message box.
        std::function<void(const QString& text)> showMessage;
        // Opens one user edit of frame `frameId` for the edit history; the
        // returned function ends it, recording it when its argument is true.
        std::function<std::function<void(bool record)>(const QString& label, int frameId)>
            beginEdit;
        // Before frame `frameId`'s picture file is rewritten.
        std::function<void(int frameId)> keepFramePicture;
        // Before the open edit changes frame `frameId`, which it did not name
        // (a cut object leaves another frame).
        std::function<void(int frameId)> touchFrame;
    };

    TObjectCommandsController(TParts parts, TCaptureEngine& engine, TFrames& frames,
                              TFrameFiles& frameFiles, TCanvasController& canvas,
                              QObject* parent = nullptr);

    // The Part's commands, by their handler names.
    void AddCallout1Click();
    void AddHilightBox2Click();
    void AddClickZone1Click();
    void AddImage1Click();
    void textBoxExecute();
    void RolloverCaption1Click();
    void RolloverImage1Click();
    void Properties1Click();
    void Delete2Click();
    void Copy2Click();
    void Cut1Click();
    void Paste2Click();
    void DuplicateExecute();
    // Tags 0 send to back, 1 bring to front, 2 bring forward, 3 send backward.
    void BringtoFront1Click(int tag);
    // `uniqueId` 0 detaches.
    void AttachToClick(int uniqueId);
    void MergeImageIntoFrame1Click();

    // The style name new captions take ("windows" at start).
    void SetCurrentCaptionStyle(const QString& style) { captionStyle_ = style; }
    // The project closed: the remembered object goes.
    void ForgetCopiedObject() { copied_.reset(); }
    // An object copied or cut here waits on the clipboard for Paste.
    bool HasCopiedObject() const;

    QMenu* InsertMenu() const { return insertMenu_; }
    QMenu* ObjectPopup() const { return objectPopup_; }
    QMenu* ObjectsMenu() const { return objectsMenu_; }
    QMenu* AttachMenu() const { return attachMenu_; }
    // Shows or hides the pop-up's entries for the focused object.
    void UpdateObjectPopup();

  protected:
    // The canvas's context menu: the mouse opens a pop-up, the key the
    // focused object's properties.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct TCopied {
        TBookmark row;
        bool cut = false;
    };

    void CreateCommands();
    QAction* Command(const char* name, const char* text, QKeySequence key,
                     std::function<void()> run, const char* icon = nullptr);
    void FollowPage();
    void CanvasMenuRequested(QPoint viewPoint);
    void FillAttachMenu();

    // Creates an object of `kind` on the open frame and focuses it; its
    // name, empty when no frame is open.
    QString AddOfKind(TObjectKind kind, const QString& image = {});
    void AddCaptionOfKind(TObjectKind kind);
    void AddImageOfKind(TObjectKind kind);
    // The page of a just-made caption, click box or text entry box; false
    // when it was cancelled and the object deleted.
    bool ShowNewObjectPage(const QString& name);
    void AddRolloverAreaFor(const QString& name);
    // A copy of the picture `path` in the project folder; empty (with the
    // message shown) when it cannot be read.
    QString ImportPicture(const QString& path);
    void PasteClipboardPicture(int frameNumber);
    void CopyObject(bool cut);

    std::function<void(bool)> BeginEdit(const char* label);
    void Edited();
    void ShowMessage(const QString& text);
    int FrameNumber() const;
    int FrameId() const;
    QString Focused() const;

    TParts parts_;
    TCaptureEngine& engine_;
    TFrames& frames_;
    TFrameFiles& frameFiles_;
    TCanvasController& canvas_;
    QString captionStyle_ = "windows";
    std::optional<TCopied> copied_;
    // What this program last put on the system clipboard.
    QByteArray lastClip_;

    QMenu* insertMenu_ = nullptr;
    QMenu* objectsMenu_ = nullptr;
    QMenu* objectPopup_ = nullptr;
    QMenu* attachMenu_ = nullptr;
    QActionGroup* attachGroup_ = nullptr;
    QList<QAction*> commands_;
    QAction* stacking_[4] = {};
    QAction* detachItem_ = nullptr;
    QAction* mergeItem_ = nullptr;
};

}  // namespace vidlomar
