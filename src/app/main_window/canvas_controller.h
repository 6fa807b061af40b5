#pragma once
// The frame editor page: opens a frame on the canvas (LoadFrameIntoEditor),
// fills the canvas from the frame's rows and writes the boxes' moves and
// sizes back to the rows, marking the project modified. The canvas widget
// itself knows nothing of the table.
//
// Handed, not owning, the engine, the frames table, the frame files and the
// caption renderer; each must outlive the controller. GUI thread only.

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QStackedWidget;
class QWidget;

namespace vidlomar {

class TCanvasRows;
class TCaptureEngine;
class TFrameCanvas;
class TFrameFiles;
class TFrameReadAhead;
class TFrames;
class TQtCaptionRenderer;

class TCanvasController : public QObject {
    Q_OBJECT
  public:
    struct TParts {
        QMainWindow* window = nullptr;  // its caption shows the frame
        QStackedWidget* pages = nullptr;
        QWidget* editorPage = nullptr;  // page 1, where the canvas goes
        QMenu* viewMenu = nullptr;      // gets the zoom commands
        QAction* showMouseItem = nullptr;
        QString productName;
        std::function<int()> frameCount;
        std::function<void()> markModified;
        // Opens one user edit of frame `frameId`'s rows (a drag from press to
        // release, or a key) for the edit history; the returned function ends
        // it, recording it when its argument is true. Edits of one non-empty
        // `mergeKey` that follow each other are one step (a run of arrow keys
        // on one box). Unset: nothing recorded.
        std::function<std::function<void(bool record)>(const QString& label, int frameId,
                                                       const QString& mergeKey)>
            beginEdit;
    };

    TCanvasController(TParts parts, TCaptureEngine& engine, TFrames& frames,
                      TFrameFiles& frameFiles, TQtCaptionRenderer& captions,
                      QObject* parent = nullptr);
    ~TCanvasController() override;

    TFrameCanvas& Canvas() const { return *canvas_; }
    // 0 when no frame is open.
    int OpenFrameNumber() const { return frameNumber_; }
    // Every box's Left, Top, Width and Height into its row.
    void SaveObjectGeometry();
    // The open frame anew from the table (after an edit of its rows).
    void ReloadFrame();
    // The row Name of the focused box; empty when none.
    QString FocusedObjectName() const;
    void FocusObject(const QString& name);
    // The frame with its objects as shown, without boxes; with the pointers
    // and path when `withPointer`.
    QImage RenderedFrame(bool withPointer);
    // Nothing open any more (the project closed).
    void CloseFrame();
    // Starts reading frame `frameNumber`'s picture, which may be opened
    // next (the one selected in the frame list: a double click's first
    // click selects it).
    void ReadAhead(int frameNumber);
    // Captions the canvas drew so far (not taken from those kept).
    int CaptionsRendered() const;

    // The pointer shape menu, the pop-up of the end pointer picture.
    void SetPointerMenu(QMenu* menu) { pointerMenu_ = menu; }
    // Its command (Ctrl+Alt+U): the pop-up at the end pointer, or at the
    // canvas's middle when the frame shows none.
    QAction* PointerMenuAction() const { return pointerMenuAction_; }
    void ShowPointerMenu();
    // A right click at `viewPoint` of the canvas: true when it fell on the
    // end pointer, whose pop-up then shows.
    bool PointerMenuRequested(QPoint viewPoint);

  public slots:
    // Shows page 1 and loads frame `frameNumber` (LoadFrameIntoEditor).
    void OpenFrame(int frameNumber);

  signals:
    void ObjectActivated(const QString& name);
    void StepRequested(int delta);
    void ObjectGeometryChanged(const QString& name);
    void DeleteRequested(const QString& name);
    // A frame was loaded (0: none could be), and the commands that follow
    // the open frame may show its values.
    void FrameLoaded(int frameNumber);

  private:
    void LoadFrameIntoEditor(int frameNumber);
    // Reads the pictures of the frames beside the open one ahead and draws
    // their captions, so that a step finds them ready.
    void PrepareNeighbours(int frameNumber, const std::string& picturePath);
    void CreateZoomCommands(QMenu* viewMenu);
    void BoxMoved(const QString& name, QRect rect);
    void PointerDropped(int pointer, QPoint shownAt, QPoint pressedAt, QPoint releasedAt);
    void EditStarted(const QString& name, bool byKey);
    void EditFinished(const QString& name);
    void RefreshCaption();

    TParts parts_;
    TCaptureEngine& engine_;
    TFrames& frames_;
    TFrameFiles& frameFiles_;
    std::unique_ptr<TCanvasRows> rows_;
    std::unique_ptr<TFrameReadAhead> readAhead_;
    std::vector<std::string> neighbourPaths_;
    TFrameCanvas* canvas_;
    int frameNumber_ = 0;
    int frameId_ = 0;
    // The box being dragged and whether the drag changed its row.
    QString editing_;
    bool editChanged_ = false;
    std::function<void(bool)> endEdit_;
    // The box of the arrow-key run under way (empty: none) and the run's
    // number, so that a run broken off and begun again is a step of its own.
    QString keyRunBox_;
    int keyRun_ = 0;
    QMenu* pointerMenu_ = nullptr;
    QAction* pointerMenuAction_ = nullptr;
};

}  // namespace vidlomar
