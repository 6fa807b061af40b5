/*
 * Captures 16-bit PCM from an input device into a WAV stream and reports the peak level of each
 * chunk. Start() opens the device and connects its signals, ReadSamples() drains it whenever data
 * arrives, and Stop() or a device error ends the recording. A non-null source_ is what marks a
 * recording as running.
 */
#include "options/audio_recorder.h"

#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <algorithm>
#include <cstdlib>
#include <span>

#include "strings/ui_text.h"

namespace vidlomar {
namespace {

// The sample type is fixed at 16 bits because ReadSamples() joins bytes in pairs.
QAudioFormat FormatOf(const TWavFormat& wav) {
    QAudioFormat format;
    format.setSampleRate(wav.SampleRateHz);
    format.setChannelCount(wav.Channels);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

}  // namespace

TAudioRecorder::TAudioRecorder(QObject* parent) : QObject(parent) {}

TAudioRecorder::~TAudioRecorder() {
    Stop();
}

bool TAudioRecorder::Start(const QAudioDevice& device, QString& error) {
    Stop();
    if (device.isNull()) {
        error = Text("AudioNoInputDevice");
        return false;
    }
    // A device that cannot deliver the narration format records in its own
    // 16-bit format; the encoder converts it like an imported WAV.
    TWavFormat wav = kRecordingFormat;
    if (!device.isFormatSupported(FormatOf(wav))) {
        const QAudioFormat preferred = device.preferredFormat();
        wav.SampleRateHz = preferred.sampleRate();
        // A device that prefers 6 channels is asked for 2.
        wav.Channels = std::clamp(preferred.channelCount(), 1, 2);
    }
    stream_ = TWavStream();
    stream_.SetFormat(wav);
    // In the narration format a second takes 11,025 * 2 = 22,050 bytes, so the 8,192-byte buffer
    // set below holds about 0.37 s.
    source_ = new QAudioSource(device, FormatOf(wav), this);
    // Two buffers of 4096 bytes, as the narration was always captured.
    source_->setBufferSize(2 * 4096);
    connect(source_, &QAudioSource::stateChanged, this, &TAudioRecorder::StateChanged);
    input_ = source_->start();
    if (input_ == nullptr || source_->error() != QAudio::NoError) {
        delete source_;
        source_ = nullptr;
        input_ = nullptr;
        error = Text("AudioNoInputDevice");
        return false;
    }
    connect(input_, &QIODevice::readyRead, this, &TAudioRecorder::ReadSamples);
    return true;
}

void TAudioRecorder::Stop() {
    if (source_ == nullptr)
        return;
    // Fetches the last buffered samples while input_ is still set. The members are then cleared
    // and the signals cut before stop(), so its state change does not come back here.
    ReadSamples();
    QAudioSource* source = source_;
    source_ = nullptr;
    input_ = nullptr;
    source->disconnect(this);
    source->stop();
    // Deferred, because Stop() can be running inside a signal of this very source, by way of
    // StateChanged().
    source->deleteLater();
    emit LevelChanged(0);
}

void TAudioRecorder::ReadSamples() {
    if (input_ == nullptr)
        return;
    const QByteArray bytes = input_->readAll();
    if (bytes.isEmpty())
        return;
    stream_.Append(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()),
                             static_cast<size_t>(bytes.size())));
    int peak = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                                 (static_cast<uint8_t>(bytes[i + 1]) << 8));
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    // A peak of 16384 gives 50; the lowest sample, -32768, gives 100.
    emit LevelChanged(peak * 100 / 32768);
}

void TAudioRecorder::StateChanged() {
    if (source_ == nullptr || source_->error() == QAudio::NoError)
        return;
    // Half a recording is not kept as the frame's audio.
    Stop();
    // Cleared after Stop(), which still appends the last samples, and before Failed(), so its
    // receivers find an empty stream.
    stream_.Clear();
    emit Failed(Text("AudioInputFailed"));
}

}  // namespace vidlomar
