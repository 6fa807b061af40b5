#pragma once
// A recording held in memory until it is saved: the format, set before the
// first samples, and the sample bytes as the sound card delivers them.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "audio/wav_reader.h"

namespace vidlomar {

// The narration format: PCM, mono, 11 025 samples a second, 16 bits.
inline constexpr TWavFormat kRecordingFormat{
    .Channels = 1, .SampleRateHz = 11025, .BitsPerSample = 16};

class TWavStream {
  public:
    // Throws TWavFormatError once samples were written, or for a format the
    // WAV writer does not take.
    void SetFormat(const TWavFormat& format);
    const TWavFormat& Format() const { return format_; }

    // Appends sample bytes (little-endian, channels interleaved); a sample
    // split between two calls is joined.
    void Append(std::span<const uint8_t> bytes);
    // Whole sample bytes held so far.
    uint64_t DataBytes() const { return data_.size() - data_.size() % BlockAlign(); }
    double Seconds() const;
    void Clear() { data_.clear(); }

    // The RIFF file (header of 44 bytes, then the samples). Throws TFileError.
    void SaveToFile(const std::string& path) const;

  private:
    size_t BlockAlign() const;

    TWavFormat format_ = kRecordingFormat;
    std::vector<uint8_t> data_;
};

}  // namespace vidlomar
