/*
 * Checks a WAV file's structure once, when the reader is constructed, then hands out its samples
 * block by block. Open and FromBytes wrap a file or a string in a TSource, and the constructor
 * walks the chunks through it until it knows the format and where the samples lie. ReadFrames then
 * turns a frame position into a byte offset, so it needs no seek state in the source. Samples come
 * out as signed 16-bit values whatever the stored size.
 */
#include "audio/wav_reader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "fs/file_bytes.h"

namespace vidlomar {

// Random access to the file's bytes, so the chunk walk can skip chunks it does
// not need without reading them.
class TWavReader::TSource {
  public:
    // Virtual because the reader deletes its source through a TSource pointer.
    virtual ~TSource() = default;
    virtual uint64_t Size() const = 0;
    // Fills `out` from `offset`; false when the bytes cannot be read.
    virtual bool ReadAt(uint64_t offset, std::span<uint8_t> out) = 0;
};

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The tail of the PCM sub-format GUID of an extensible format record; its
// first two bytes carry the format tag.
constexpr std::array<uint8_t, 14> kPcmGuidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// Outside this range the rate is a damaged header, not a recording.
constexpr uint32_t kMinSampleRateHz = 1000;
constexpr uint32_t kMaxSampleRateHz = 192000;

// Owns the bytes, so a reader made by FromBytes does not depend on the caller's buffer.
class TMemorySource final : public TWavReader::TSource {
  public:
    explicit TMemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
    uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(uint64_t offset, std::span<uint8_t> out) override {
        // The offset is tested first so that the subtraction cannot wrap; comparing against the
        // remainder also avoids overflow in offset + size.
        if (offset > bytes_.size() || out.size() > bytes_.size() - offset)
            return false;
        if (out.empty())
            return true;  // memcpy wants real pointers even for no bytes
        std::memcpy(out.data(), bytes_.data() + offset, out.size());
        return true;
    }

  private:
    std::string bytes_;
};

// Keeps the file open as long as the reader lives, since samples are fetched on demand.
class TFileSource final : public TWavReader::TSource {
  public:
    explicit TFileSource(const std::string& path) : file_(path) {}
    uint64_t Size() const override { return file_.Size(); }
    bool ReadAt(uint64_t offset, std::span<uint8_t> out) override {
        // A range past the file's size is refused before any read is tried.
        return offset + out.size() <= file_.Size() && ReadFullyAt(file_.Fd(), offset, out);
    }

  private:
    TReadableFile file_;
};

uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Le32(const uint8_t* p) {
    // Each byte is widened to unsigned first; shifting a promoted int left by 24 could reach its
    // sign bit.
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

bool IsId(const uint8_t* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

std::string FormatTagText(uint16_t tag) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", tag);
    return text;
}

// Position and length of the sample bytes themselves, without the eight-byte chunk header.
struct TDataChunk {
    uint64_t Offset = 0;
    uint64_t Bytes = 0;
};

// Reads the record by fixed offsets: tag at 0, channels at 2, rate at 4, block size at 12, bits at
// 14. Each value is checked before it is used, so a returned format has a nonzero frame size and a
// rate that fits an int.
TWavFormat ParseFormatChunk(std::span<const uint8_t> body, const std::string& name) {
    if (body.size() < 16)
        throw TWavFormatError(name, "WAV format chunk is too short");
    uint16_t tag = Le16(&body[0]);
    // An extensible record holds the real tag at byte 24, followed by the 14 fixed GUID bytes,
    // which end exactly at byte 40. A shorter record or another GUID keeps the tag 0xFFFE and is
    // refused below.
    if (tag == kFormatExtensible && body.size() >= 40 &&
        std::equal(kPcmGuidTail.begin(), kPcmGuidTail.end(), body.begin() + 26))
        tag = Le16(&body[24]);
    if (tag != kFormatPcm)
        throw TWavFormatError(name, "WAV samples in format " + FormatTagText(tag) +
                                        " are not supported; only uncompressed PCM is");
    TWavFormat format;
    format.Channels = Le16(&body[2]);
    const uint32_t rate = Le32(&body[4]);
    const uint16_t blockAlign = Le16(&body[12]);
    format.BitsPerSample = Le16(&body[14]);
    if (format.Channels != 1 && format.Channels != 2)
        throw TWavFormatError(name, "WAV with " + std::to_string(format.Channels) +
                                        " channels is not supported; only mono and stereo are");
    if (format.BitsPerSample != 8 && format.BitsPerSample != 16)
        throw TWavFormatError(name, "WAV with " + std::to_string(format.BitsPerSample) +
                                        "-bit samples is not supported; only 8 and 16 bits are");
    if (rate < kMinSampleRateHz || rate > kMaxSampleRateHz)
        throw TWavFormatError(name,
                              "WAV sample rate " + std::to_string(rate) + " Hz is not supported");
    format.SampleRateHz = static_cast<int>(rate);
    // ReadFrames computes offsets from channels and bits, so a header with another block size
    // would be read out of step. Stereo at 16 bits must give 2 * 16 / 8 = 4.
    if (blockAlign != format.Channels * format.BitsPerSample / 8)
        throw TWavFormatError(name, "WAV block size does not match its channels and sample size");
    return format;
}

}  // namespace

// Either leaves a reader positioned at the first frame or throws; no sample is read here. A source
// shorter than 12 bytes fails the first ReadAt and is reported as not being a WAVE file.
TWavReader::TWavReader(std::unique_ptr<TSource> source, const std::string& sourceName)
    : source_(std::move(source)), sourceName_(sourceName) {
    const std::string& name = sourceName_;
    uint8_t riff[12];
    if (!source_->ReadAt(0, riff) || !IsId(riff, "RIFF") || !IsId(riff + 8, "WAVE"))
        throw TWavFormatError(name, "Not a RIFF WAVE file");

    // Chunks may come in any order; each is padded to an even size. The RIFF
    // size field is not trusted: recorders that stop early leave it wrong.
    std::optional<TWavFormat> format;
    std::optional<TDataChunk> data;
    const uint64_t size = source_->Size();
    uint64_t at = 12;
    // Ends as soon as both chunks are known, so anything after them is not examined. The bound
    // also guarantees that body is at most size, which keeps the subtraction below from wrapping.
    while ((!format || !data) && at + 8 <= size) {
        uint8_t header[8];
        if (!source_->ReadAt(at, header))
            throw TFileError(name, "Cannot read file");
        const uint64_t body = at + 8;
        const uint64_t bodyBytes = Le32(header + 4);
        const bool complete = bodyBytes <= size - body;
        if (IsId(header, "fmt ") && !format) {
            if (!complete)
                throw TWavFormatError(name, "WAV format chunk is truncated");
            // The fields read are in the first 40 bytes; the rest is extra.
            std::vector<uint8_t> bytes(std::min<uint64_t>(bodyBytes, 40));
            if (!source_->ReadAt(body, bytes))
                throw TFileError(name, "Cannot read file");
            format = ParseFormatChunk(bytes, name);
        } else if (IsId(header, "data") && !data) {
            if (!complete)
                throw TWavFormatError(name, "WAV data chunk is truncated");
            data = TDataChunk{body, bodyBytes};
        } else if (!complete) {
            // A cut-off chunk of another kind, or a repeated one, leaves nothing to step to. What
            // was found so far decides the outcome in the checks below.
            break;
        }
        // An odd body is followed by one pad byte: a 3-byte body at 20 puts the next header at 24.
        // A missing pad at the end of the file only moves the position past the size, which ends
        // the loop.
        at = body + bodyBytes + (bodyBytes & 1);
    }
    if (!format)
        throw TWavFormatError(name, "WAV file has no format chunk");
    if (!data)
        throw TWavFormatError(name, "WAV file has no data chunk");
    format_ = *format;
    dataOffset_ = data->Offset;
    // A partial frame at the end of the data is dropped.
    frameCount_ = data->Bytes / static_cast<uint64_t>(format_.Channels * format_.BitsPerSample / 8);
}

// Defaulted here and not in the header, because destroying the unique_ptr needs the complete
// TSource, which the header only declares.
TWavReader::TWavReader(TWavReader&&) noexcept = default;
TWavReader& TWavReader::operator=(TWavReader&&) noexcept = default;
TWavReader::~TWavReader() = default;

TWavReader TWavReader::Open(const std::string& path) {
    return TWavReader(std::make_unique<TFileSource>(path), path);
}

TWavReader TWavReader::FromBytes(std::string bytes, const std::string& sourceName) {
    return TWavReader(std::make_unique<TMemorySource>(std::move(bytes)), sourceName);
}

size_t TWavReader::ReadFrames(std::span<int16_t> out) {
    const auto channels = static_cast<size_t>(format_.Channels);
    const size_t bytesPerSample = static_cast<size_t>(format_.BitsPerSample / 8);
    // Rounds down to whole frames and stops at the data chunk's end, so trailing chunks are not
    // read as sound.
    const size_t frames =
        static_cast<size_t>(std::min<uint64_t>(out.size() / channels, frameCount_ - framesRead_));
    if (frames == 0)
        return 0;
    const size_t samples = frames * channels;
    std::vector<uint8_t> raw(samples * bytesPerSample);
    // With data at byte 44 and 1000 stereo 16-bit frames already read, the next block starts at 44
    // + 1000 * 2 * 2 = 4044.
    const uint64_t offset = dataOffset_ + framesRead_ * channels * bytesPerSample;
    if (!source_->ReadAt(offset, raw))
        throw TFileError(sourceName_, "Cannot read file");
    // Scaling by 256 spreads 8-bit values over the 16-bit range: 0 becomes -32768, 128 becomes 0
    // and 255 becomes 32512.
    for (size_t i = 0; i < samples; ++i) {
        // 8-bit samples are unsigned around 128; 16-bit ones are signed.
        out[i] = bytesPerSample == 1 ? static_cast<int16_t>((raw[i] - 128) * 256)
                                     : static_cast<int16_t>(Le16(&raw[2 * i]));
    }
    // Moved on only after a successful read, so a throwing call leaves the position unchanged.
    framesRead_ += frames;
    return frames;
}

}  // namespace vidlomar
