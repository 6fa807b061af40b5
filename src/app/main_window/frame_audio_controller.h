#pragma once
// The frame audio commands: the audio page for the selected or open frame
// (F5), stepping with "<" and ">" from frame to frame while it saves each,
// and the movie-wide re-encoding at a chosen bit rate (Ctrl+F5). The page
// and the core do the work; this opens the dialog, saves or discards the
// working copy by the dialog's result and writes the frame's row.
//
// Handed, not owning, the engine and the frames table. GUI thread only.

#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace vidlomar {

class TCaptureEngine;
class TFProjectOptions;
class TFrames;

class TFrameAudioController : public QObject {
    Q_OBJECT
  public:
    struct TParts {
        QWidget* window = nullptr;         // parents the dialog
        QMenu* movieMenu = nullptr;        // gets the two commands
        std::function<int()> frameNumber;  // the selected or open frame; 0 = none
        std::function<int()> frameCount;
        // Frame `frameNumber` became the one the page shows (after "<" or ">").
        std::function<void(int frameNumber)> showFrame;
        std::function<void()> markModified;
        // Off (false) while the dialog is open.
        std::function<void(bool)> setEditorKeys;
    };

    TFrameAudioController(TParts parts, TCaptureEngine& engine, TFrames& frames,
                          QObject* parent = nullptr);

    QAction* FrameAudioAction() const { return frameAudio_; }
    QAction* AudioPreferencesAction() const { return audioPreferences_; }
    // The commands follow whether a project is open.
    void SetProjectOpen(bool open);

    void frameAudioExecute();
    void AudioPreferences1Execute();

  signals:
    // Before each dialog is shown modally, with its page filled (tests drive it).
    void DialogOpening(TFProjectOptions* dialog);

  private:
    // Shows the page for frame `frameNumber`; returns the dialog's result.
    int ShowFrameAudio(int frameNumber);
    int Execute(TFProjectOptions& dialog);

    TParts parts_;
    TCaptureEngine& engine_;
    TFrames& frames_;
    QAction* frameAudio_ = nullptr;
    QAction* audioPreferences_ = nullptr;
};

}  // namespace vidlomar
