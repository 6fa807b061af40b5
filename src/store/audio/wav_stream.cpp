/*
 * Collects raw sample bytes under one fixed format and converts them to 16-bit samples only on
 * saving, when the WAV writer builds the file.
 */
#include "audio/wav_stream.h"

#include <algorithm>

#include "audio/wav_writer.h"

namespace vidlomar {

void TWavStream::SetFormat(const TWavFormat& format) {
    if (!data_.empty())
        throw TWavFormatError("WAV stream", "Cannot change the format of an existing file");
    // The writer checks the format; an empty sample list is always whole.
    WavBytes(format, {}, "WAV stream");
    // Reached only if the writer accepted the format, so a refused one leaves the old in place.
    format_ = format;
}

// Never zero, as DataBytes and Seconds divide by it: the default and every format SetFormat
// accepts have at least one byte per frame.
size_t TWavStream::BlockAlign() const {
    return static_cast<size_t>(format_.Channels) * static_cast<size_t>(format_.BitsPerSample / 8);
}

void TWavStream::Append(std::span<const uint8_t> bytes) {
    data_.insert(data_.end(), bytes.begin(), bytes.end());
}

double TWavStream::Seconds() const {
    return static_cast<double>(DataBytes() / BlockAlign()) / format_.SampleRateHz;
}

void TWavStream::SaveToFile(const std::string& path) const {
    // Leaves out an unfinished frame at the end, which the writer would refuse.
    const size_t bytes = static_cast<size_t>(DataBytes());
    std::vector<int16_t> samples;
    if (format_.BitsPerSample == 16) {
        samples.resize(bytes / 2);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>(data_[2 * i] | (data_[2 * i + 1] << 8));
    } else {
        // 8-bit samples are unsigned; the writer keeps the high byte.
        samples.resize(bytes);
        for (size_t i = 0; i < bytes; ++i)
            samples[i] = static_cast<int16_t>((data_[i] - 128) * 256);
    }
    WriteWavFile(path, format_, samples);
}

}  // namespace vidlomar
