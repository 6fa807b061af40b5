#pragma once
// The two sounds of a recording: "CAMERA" when a full frame is captured and
// "CLICK" for a keystroke image or a pause. They are the WAV files the program
// ships (the home folder's copies first, then the shipped folder); a missing
// file or a machine without an audio device plays nothing, never an error.
// Played asynchronously. GUI thread only.

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

class QSoundEffect;

namespace vidlomar {

enum class TRecordingSound { Camera = 0, Click = 1 };

class TRecordingSounds : public QObject {
    Q_OBJECT
  public:
    // The folders looked in, in order; by default the home folder and the
    // shipped folder.
    explicit TRecordingSounds(QStringList folders = DefaultFolders(), QObject* parent = nullptr);
    ~TRecordingSounds() override;

    virtual void Play(TRecordingSound sound);
    // The file a sound plays, empty when none was found.
    QString SourceFile(TRecordingSound sound) const;
    // How often each sound was asked for (whether or not a device played it).
    int PlayCount(TRecordingSound sound) const { return counts_[static_cast<size_t>(sound)]; }

    static QStringList DefaultFolders();

  private:
    std::array<QSoundEffect*, 2> effects_{};
    std::array<QString, 2> files_;
    std::array<int, 2> counts_{};
};

}  // namespace vidlomar
