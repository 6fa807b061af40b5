#pragma once
// Page 2, a frame's narration: record from the sound card (with a level
// meter), open a WAV or MP3 file, listen inside the program, clear, and the
// box that makes the frame wait while its audio plays. All of it works on
// the frame's working copy; the caller saves it to the frame on OK, next or
// previous ("<" and ">" close the dialog with the results below) and
// discards it otherwise.

#include <QAudioDevice>
#include <functional>
#include <memory>
#include <string>

#include "options/dialog_page.h"

class QCheckBox;
class QLabel;
class QMediaPlayer;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace vidlomar {

class TAudioProgress;
class TAudioRecorder;
class TFrameAudioCopy;

class TFrameAudioPage : public TDialogPage {
    Q_OBJECT
  public:
    // The dialog's results besides OK and Cancel.
    static constexpr int kNextFrameResult = 2;
    static constexpr int kPreviousFrameResult = 3;

    explicit TFrameAudioPage(QWidget* parent = nullptr);
    ~TFrameAudioPage() override;

    // Opens the working copy of frame `frameNumber`, whose audio files are
    // `frameBase` + ".mp3" and ".wav". TFileError when it cannot be made.
    void Load(int frameNumber, const std::string& frameBase, bool audioPause,
              const QStringList& captionTexts);
    int FrameNumber() const { return frameNumber_; }
    bool AudioPause() const;
    TFrameAudioCopy& WorkingCopy() const { return *copy_; }

    // What the open button does once `path` was chosen. False when the file
    // was refused (the user was told) or the encoding was cancelled.
    bool OpenAudioFile(const QString& path);
    // Where recording takes its sound from; the system's default input
    // unless set.
    void SetInputDevice(std::function<QAudioDevice()> device) { inputDevice_ = std::move(device); }
    // Ends a recording (dropping it) and the playback, before the caller
    // saves or discards the working copy.
    void Finish();

    // The player of the play button; none before it was first pressed.
    QMediaPlayer* Player() const { return player_; }

    QString Heading() const override;
    QString Description() const override;
    QString HelpTopic() const override;

  signals:
    // ">" (+1) or "<" (-1).
    void StepRequested(int delta);
    // A progress window of an encoding was opened (tests drive it).
    void ProgressOpened(TAudioProgress* progress);

  private:
    void recordBtnClick(bool start);
    void openBtnClick();
    void playBtnClick();
    void clearBtnClick();
    void StopRecording(bool keep);
    void StopPlaying();
    void RefreshPanels();
    void ShowMessage(const QString& text);

    std::unique_ptr<TFrameAudioCopy> copy_;
    TAudioRecorder* recorder_ = nullptr;
    QMediaPlayer* player_ = nullptr;
    std::function<QAudioDevice()> inputDevice_;
    int frameNumber_ = 0;

    QPushButton* recordBtn_ = nullptr;
    QPushButton* openBtn_ = nullptr;
    QPushButton* playBtn_ = nullptr;
    QPushButton* clearBtn_ = nullptr;
    QPushButton* prevBtn_ = nullptr;
    QPushButton* nextBtn_ = nullptr;
    QProgressBar* levelMeter_ = nullptr;
    QLabel* formatPanel_ = nullptr;
    QLabel* sizePanel_ = nullptr;
    QLabel* lengthPanel_ = nullptr;
    QPlainTextEdit* frmCap_ = nullptr;
    QCheckBox* audioPause_ = nullptr;
};

}  // namespace vidlomar
