#pragma once
// The embedded preview: the working movie built with its preview marks and
// played by the web view on the editor's place, with the player bar (play,
// pause, restart, to the end, back to the editor, the position slider)
// instead of the main toolbar; the frame list follows the recorded frame
// on screen, the menus rest, and the movie's FSCommand calls are answered
// as its page would. The range previews (from this frame, the next five
// frames, to the next frame) build part of the movie; the last returns to
// the editor by itself, on the next frame.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "frame_range.h"
#include "preview_commands.h"

class QAction;
class QLabel;
class QMainWindow;
class QSlider;
class QTimer;
class QToolBar;
class QWidget;

namespace vidlomar {

class TCanvasController;
class TCaptureEngine;
class TExportController;
class TFrameListController;
class TMovieBuildController;
class TPreviewServer;
class TPreviewView;
struct TMainWindowUi;

class TPreviewController : public QObject {
    Q_OBJECT
  public:
    struct TParts {
        QMainWindow* window = nullptr;
        const TMainWindowUi* ui = nullptr;
        TMovieBuildController* builds = nullptr;
        TExportController* exports = nullptr;
        TFrameListController* frameList = nullptr;
        TCanvasController* canvas = nullptr;
        QString productName;
        // What the preview tells the user (the program's message box when empty).
        std::function<void(const QString&)> showMessage;
        // The editor's own keys, off while previewing.
        std::function<void(bool on)> setEditorKeys;
    };
    TPreviewController(TParts parts, QObject* parent = nullptr);
    ~TPreviewController() override;

    // The commands of the Movie menu.
    QAction* PreviewMovieItem() const { return previewMovie_; }
    QAction* ToNextFrameItem() const { return toNextFrame_; }
    QAction* FromThisFrameItem() const { return fromThisFrame_; }
    QAction* NextFiveFramesItem() const { return nextFive_; }

    bool Previewing() const { return view_ != nullptr; }
    TPreviewView* View() const { return view_; }
    QToolBar* PlayerBar() const { return playerBar_; }
    QSlider* PositionSlider() const { return prgBar_; }
    QLabel* FramePanel() const { return framePanel_; }
    // The SWF frame last shown and the recorded frame found for it.
    int ShownSwfFrame() const { return swfFrame_; }
    int ShownFrame() const { return shownFrame_; }
    int TotalFrames() const { return totalFrames_; }
    bool Playing() const { return playing_; }
    // What the preview tells the user goes to `sink` instead of a message box.
    void SetMessageSink(std::function<void(const QString&)> sink) {
        parts_.showMessage = std::move(sink);
    }
    // Every FSCommand call received, "command=arguments", in order.
    const QStringList& ReceivedCommands() const { return received_; }

  public slots:
    void PreviewMovie1Click();
    void ToNextFrame1Click();
    void PreviewfromthisFrame1Click();
    void Previewforthenext5Frames1Click();
    void playButtonClick();
    void pauseButtonClick();
    void restartButtonClick();
    void endButtonClick();
    void backToEditorClick();
    void editDisplayedFrameClick();

  signals:
    // The view shows SWF frame `frame`; then the frame list follows.
    void FrameShown(int frame);
    void FrameTracked(int recordedFrame);
    void PreviewEnded();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Builds `range` and shows it; `singleFrame` returns by itself.
    void ShowPreviewPlayer(TFrameRange range, bool singleFrame);
    void playerTrackTimer();
    void prgBarChange(int position);
    void flashFSCommand(const QString& command, const QString& args);
    void FSCommandTimerTimer();
    void Failed(const QString& reason);
    // Back to the editor on `frame` (0: the list's selection).
    void EndPreview(int frame);
    void SetMenusEnabled(bool enabled);
    void ShowPlayState();
    void ShowMessage(const QString& text);
    int SelectedOrFirstFrame();

    TParts parts_;
    QAction* previewMovie_ = nullptr;
    QAction* toNextFrame_ = nullptr;
    QAction* fromThisFrame_ = nullptr;
    QAction* nextFive_ = nullptr;
    QToolBar* playerBar_ = nullptr;
    QAction* playButton_ = nullptr;
    QAction* pauseButton_ = nullptr;
    QAction* restartButton_ = nullptr;
    QAction* endButton_ = nullptr;
    QAction* backToEditor_ = nullptr;
    QSlider* prgBar_ = nullptr;
    QLabel* framePanel_ = nullptr;
    QWidget* previewPage_ = nullptr;
    TPreviewView* view_ = nullptr;
    std::unique_ptr<TPreviewServer> server_;
    QTimer* playerTrack_ = nullptr;
    QTimer* fsCommandTimer_ = nullptr;
    QStringList queue_;
    QStringList received_;
    TPreviewScore score_;
    std::vector<QAction*> restedMenus_;
    bool singleFrame_ = false;
    bool playing_ = false;
    // The movie was started stopped at a frame: playing on starts it again.
    bool timelineStopped_ = false;
    bool movingSlider_ = false;
    bool ending_ = false;
    int swfFrame_ = 0;
    int shownFrame_ = 0;
    int totalFrames_ = 0;
};

}  // namespace vidlomar
