#pragma once
// The capture area window: a borderless window drawn as a red frame two
// pixels wide around the captured rectangle, with the instruction panel and
// the sizing grip while the user places it. Everything inside the frame is
// cut out of the window, drawn and input shape alike, so the applications
// underneath are seen and clicked through it. The recording session creates
// it, decides which parts show and reacts to its signals; GUI thread only.

#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

namespace vidlomar {

class TInstructionPanel;
class TSizeGrip;

class TInvisibleForm : public QWidget {
    Q_OBJECT
  public:
    // The help topic Tips asks for.
    static constexpr const char* kTipsTopic = "Movies/Recording_tips_and_tricks";

    explicit TInvisibleForm(QWidget* parent = nullptr);

    // The window's position and size in screen pixels, frame included.
    void SetGeometryPx(int left, int top, int width, int height);
    // Recording without adjustment: the panel and the grip go.
    void HideAdjusting();
    // Full screen: the frame lines and the grip go, the panel keeps the
    // normal cursor and its label leaves out the size.
    void HideFrameLines();
    // Opens the custom size panel with the inner size in its fields.
    void OpenCustomSize();
    // The instruction panel is shown (no trigger captures meanwhile).
    bool Adjusting() const;
    bool FrameLinesShown() const { return frameLinesShown_; }
    // The captured rectangle in screen pixels: inside the frame; the whole
    // window when the frame lines are hidden (full screen).
    QRect CaptureRect() const;

    // Kept above the other windows, or no longer (the recording ends).
    void SetTopmost(bool on);

    // What the panel's label says now.
    QString LabelText() const;

    // Automatic capture on or off: the label tells the user what to press.
    void SetAutoCapture(bool on);
    // Called with false before a move or size by the mouse and with true
    // after it, while automatic capture is on, so the mouse watching does
    // not see the drag.
    void SetMouseWatchHook(std::function<void(bool watching)> hook);

  signals:
    void StartClicked(QRect captureRect);
    void CancelClicked();
    // After a move or size by the mouse (or the keys): the new capture origin.
    void CaptureMoved(QPoint origin);
    // Tips or F1: the help topic to open.
    void HelpRequested(QString topic);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void startButtonClick();
    void cancelButtonClick();
    void applyButtonClick(QSize innerSize);
    void topTimerTimer();

    void LayOut();
    void RefreshLabel();
    void SizeChanged();
    void RebuildShape();
    void ShowSizeMenu(QPoint globalPos);
    void MakeTopmost();
    void BeginMouseMove(bool resize, QPoint globalPos);
    void FollowMouse(QPoint globalPos);
    void FinishMouseMove();
    bool MoveByKey(int key);
    bool SizeByKey(int key);

    TInstructionPanel* panel_ = nullptr;
    TSizeGrip* grip_ = nullptr;
    std::array<QWidget*, 4> lines_{};  // top, bottom, left, right
    QTimer topTimer_;
    QTimer moveEndPoll_;
    bool frameLinesShown_ = true;
    bool autoCapture_ = true;
    std::function<void(bool)> mouseWatchHook_;
    QSize laidOutSize_;

    // A move or size by the mouse: where it started, and whether the window
    // manager runs it (else this window follows the mouse itself).
    bool pressed_ = false;
    QPoint pressGlobal_;
    bool moving_ = false;
    bool resizing_ = false;
    bool managerMoves_ = false;
    QPoint startPos_;
    QSize startSize_;
};

}  // namespace vidlomar
