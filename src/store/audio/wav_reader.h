#pragma once
// PCM WAV files (8 or 16 bits, mono or stereo), read in blocks so a long
// narration never has to fit in memory at once. Not thread-safe; one reader
// belongs to one encoding.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "errors.h"

namespace vidlomar {

// The file was read but is not a WAV file this reader takes; the message says
// why (compressed samples, a missing or truncated chunk, ...).
class TWavFormatError : public TFileError {
  public:
    using TFileError::TFileError;
};

struct TWavFormat {
    int Channels = 0;
    int SampleRateHz = 0;
    int BitsPerSample = 0;

    bool operator==(const TWavFormat&) const = default;
};

class TWavReader {
  public:
    // Throws TFileError when the file cannot be read and TWavFormatError when
    // its content is not a PCM WAV file of 8 or 16 bits with one or two channels.
    static TWavReader Open(const std::string& path);
    static TWavReader FromBytes(std::string bytes, const std::string& sourceName);

    TWavReader(TWavReader&&) noexcept;
    TWavReader& operator=(TWavReader&&) noexcept;
    ~TWavReader();

    const TWavFormat& Format() const { return format_; }
    // Sample frames (one sample per channel) in the data chunk.
    uint64_t FrameCount() const { return frameCount_; }

    // The next frames as signed 16-bit samples, channels interleaved, as many
    // whole frames as fit in `out`. Returns the number of frames: 0 at the end,
    // or when `out` cannot hold one frame.
    // Throws TFileError when the file cannot be read any more.
    size_t ReadFrames(std::span<int16_t> out);

    class TSource;

  private:
    TWavReader(std::unique_ptr<TSource> source, const std::string& sourceName);

    std::unique_ptr<TSource> source_;
    std::string sourceName_;
    TWavFormat format_;
    uint64_t dataOffset_ = 0;
    uint64_t frameCount_ = 0;
    uint64_t framesRead_ = 0;
};

}  // namespace vidlomar
