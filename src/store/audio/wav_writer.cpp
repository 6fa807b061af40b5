/*
 * Builds a complete PCM WAV file in memory from 16-bit samples, then has it written in one atomic
 * step. The format and length are checked before the first byte is laid down, so the narrowing
 * casts into the header fields keep their values. WavBytes is also usable without a file, and with
 * no samples it yields just the 44-byte header.
 */
#include "audio/wav_writer.h"

#include <limits>

#include "bytes/little_endian.h"
#include "fs/file_bytes.h"

namespace vidlomar {
namespace {

constexpr uint16_t kFormatPcm = 1;

void CheckFormat(const TWavFormat& format, size_t sampleCount, const std::string& name) {
    if (format.Channels != 1 && format.Channels != 2)
        throw TWavFormatError(name, "WAV files are written mono or stereo only");
    if (format.BitsPerSample != 8 && format.BitsPerSample != 16)
        throw TWavFormatError(name, "WAV files are written with 8 or 16 bits only");
    // The reader's range: outside it a rate is a damaged header.
    if (format.SampleRateHz < 1000 || format.SampleRateHz > 192000)
        throw TWavFormatError(name, "WAV sample rate " + std::to_string(format.SampleRateHz) +
                                        " Hz is not supported");
    // Relies on the channel check above, which rules out a division by zero.
    if (sampleCount % static_cast<size_t>(format.Channels) != 0)
        throw TWavFormatError(name, "WAV samples do not make whole frames");
}

}  // namespace

std::string WavBytes(const TWavFormat& format, std::span<const int16_t> samples,
                     const std::string& sourceName) {
    CheckFormat(format, samples.size(), sourceName);
    const uint32_t bytesPerSample = static_cast<uint32_t>(format.BitsPerSample / 8);
    const uint64_t dataBytes = uint64_t{samples.size()} * bytesPerSample;
    // RIFF sizes are 32 bits; the header and the pad byte must fit as well.
    if (dataBytes > std::numeric_limits<uint32_t>::max() - 64)
        throw TWavFormatError(sourceName, "WAV data is too long for one file");
    const uint32_t pad = static_cast<uint32_t>(dataBytes & 1);
    const auto blockAlign = static_cast<uint16_t>(format.Channels * bytesPerSample);

    std::string out;
    out.reserve(44 + dataBytes + pad);
    out += "RIFF";
    // Counts everything after this field: "WAVE", the format chunk with its header, and the data
    // chunk with its header and pad. Three 8-bit mono samples give 4 + 24 + (8 + 3 + 1) = 40, in a
    // file of 48 bytes.
    AppendLE32(out, static_cast<uint32_t>(4 + (8 + 16) + (8 + dataBytes + pad)));
    out += "WAVE";
    out += "fmt ";
    AppendLE32(out, 16);
    AppendLE16(out, kFormatPcm);
    AppendLE16(out, static_cast<uint16_t>(format.Channels));
    AppendLE32(out, static_cast<uint32_t>(format.SampleRateHz));
    // Bytes per second; at most 192000 * 4 = 768000, well inside 32 bits.
    AppendLE32(out, static_cast<uint32_t>(format.SampleRateHz) * blockAlign);
    AppendLE16(out, blockAlign);
    AppendLE16(out, static_cast<uint16_t>(format.BitsPerSample));
    out += "data";
    // The pad byte is left out here although the RIFF size includes it; a reader would otherwise
    // take it for a sample.
    AppendLE32(out, static_cast<uint32_t>(dataBytes));
    // For 8 bits the low byte is dropped: -32768 becomes 0, 0 becomes 128 and 32767 becomes 255.
    // This undoes the reader's scaling exactly, so 8-bit sound survives a round trip.
    for (const int16_t sample : samples) {
        if (bytesPerSample == 1)
            // 8-bit samples are unsigned around 128.
            out.push_back(static_cast<char>(static_cast<uint8_t>((sample >> 8) + 128)));
        else
            AppendLE16(out, static_cast<uint16_t>(sample));
    }
    if (pad)
        out.push_back('\0');
    return out;
}

// The bytes are complete before the file is touched, so a refused format or length leaves an
// existing file alone.
void WriteWavFile(const std::string& path, const TWavFormat& format,
                  std::span<const int16_t> samples) {
    WriteFileAtomically(path, WavBytes(format, samples, path));
}

}  // namespace vidlomar
