#pragma once
// Narration from the sound card: PCM 11 025 Hz mono 16-bit through
// QAudioSource into a WAV stream, with the level of the latest samples for the
// meter. GUI thread only.

#include <QAudioDevice>
#include <QObject>
#include <QString>

#include "audio/wav_stream.h"

class QAudioSource;
class QIODevice;

namespace vidlomar {

class TAudioRecorder final : public QObject {
    Q_OBJECT
  public:
    explicit TAudioRecorder(QObject* parent = nullptr);
    ~TAudioRecorder() override;

    // Starts recording from `device` into a new stream. False, with the
    // message the user is shown in `error`, when there is no device or it
    // does not start.
    bool Start(const QAudioDevice& device, QString& error);
    // Stops; the stream keeps what was recorded.
    void Stop();
    bool Recording() const { return source_ != nullptr; }
    const TWavStream& Stream() const { return stream_; }

  signals:
    // 0..100, the peak of the samples just read.
    void LevelChanged(int percent);
    // The device stopped with an error while recording; the recording ended
    // and its stream was emptied.
    void Failed(const QString& message);

  private:
    void ReadSamples();
    void StateChanged();

    QAudioSource* source_ = nullptr;
    QIODevice* input_ = nullptr;
    TWavStream stream_;
};

}  // namespace vidlomar
