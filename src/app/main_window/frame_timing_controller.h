#pragma once
// The commands on a frame's timing and pointer, and on the movie's speeds:
// the frame timing page (Ctrl+T), the movie preferences page, the straight
// path, the pointer shown in the frame, the pointer shape, the click at the
// end of the movement (menu and the mouseAudio tool button), the pointer
// position taken from the previous or next frame, the removal of the open
// frame's keystrokes, and the movie-wide mouse display with its effect
// switches. The table work is the core's (editing/frame_timing.h,
// editing/movie_preferences.h); this asks and shows.
//
// Frame commands act on the frame the window names (the open frame, else
// the selected one) and do nothing when it cannot be found. GUI thread only.

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "editing/frame_timing.h"

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace vidlomar {

class TCaptureEngine;
class TFrameFiles;
class TFrames;
class TOptionsController;
struct TOptions;

struct TFrameTimingActions {
    QMenu* menu = nullptr;
    QMenu* pointerShapeMenu = nullptr;  // cursorPopup
    QMenu* clickMenu = nullptr;
    QAction* frameTiming = nullptr;  // FrameTiming
    QAction* moviePreferences = nullptr;
    QAction* straightPath = nullptr;  // MouseStraightPath
    QAction* mouseVisible = nullptr;  // MouseVisible
    QAction* alignPrevious = nullptr;
    QAction* alignNext = nullptr;
    std::array<QAction*, kPointerShapeCount> pointerShapes{};  // by Cursor
    std::array<QAction*, 3> clicks{};                          // by Sounds
    QAction* mouseAudio = nullptr;                             // the tool button
    QAction* removeKeystrokes = nullptr;
};

class TFrameTimingController : public QObject {
    Q_OBJECT
  public:
    struct TParts {
        QMainWindow* window = nullptr;
        QMenu* before = nullptr;  // the timing menu goes before it on the menu bar
        QMenu* movieMenu = nullptr;
        QToolBar* toolbar = nullptr;
        QAction* showMouseItem = nullptr;
        // Enabled only while the movie shows the pointer.
        std::vector<QAction*> mouseEffectItems;
        TOptionsController* pages = nullptr;
        // The frame the commands act on (0 = none), and the one the canvas
        // shows (0 = none).
        std::function<int()> selectedFrame;
        std::function<int()> openFrame;
        std::function<void()> reloadFrame;
        std::function<void()> markModified;
        std::function<void()> refreshCaption;
        std::function<void()> savePreferences;
        // As the canvas's: opens one edit of frame `frameId`'s row for the
        // edit history; the returned function ends it. Unset: nothing recorded.
        std::function<std::function<void(bool record)>(const QString& label, int frameId)>
            beginEdit;
    };
    // All arguments must outlive this object.
    TFrameTimingController(TParts parts, TCaptureEngine& engine, TFrames& frames,
                           TFrameFiles& frameFiles, TOptions& options, QObject* parent = nullptr);
    ~TFrameTimingController() override;

    const TFrameTimingActions& Actions() const { return actions_; }

  public slots:
    void FrameTimingExecute();
    void moviePreferencesExecute();
    void MouseStraightPathExecute(bool straight);
    void MouseVisibleExecute(bool shown);
    void CursorClick(int tag);
    void ClickKindClick(int tag);
    void mouseAudioClick();
    void AligntoFrameClick(int tag);
    void removeKeystrokesClick();
    void showMouseExecute(bool shown);
    // The commands' ticks and states follow the frame the window names now.
    void UpdateFrameCommands();
    // A project opened (true) or closed.
    void ProjectShown(bool open);

  private:
    class TMessagePageConfirmation;

    void BuildActions();
    int SelectedFrame() const;
    // Runs `edit` on frame `frameNumber` as one user edit; true when it
    // changed the row, which is then marked modified and shown.
    bool RunEdit(const char* label, int frameNumber, const std::function<bool()>& edit);
    void EnableMouseEffects();

    TParts parts_;
    TCaptureEngine& engine_;
    TFrames& frames_;
    TFrameFiles& frameFiles_;
    TOptions& options_;
    TFrameTimingActions actions_;
    std::unique_ptr<TMessagePageConfirmation> confirmation_;
    bool projectOpen_ = false;
};

}  // namespace vidlomar
