#pragma once
// PCM WAV files as the WAV reader takes them back: one "fmt " chunk and one
// "data" chunk, 8 or 16 bits, mono or stereo.

#include <cstdint>
#include <span>
#include <string>

#include "audio/wav_reader.h"

namespace vidlomar {

// The whole file for `samples` (signed 16-bit, channels interleaved; 8-bit
// files keep the high byte). Throws TWavFormatError naming `sourceName` when
// the format is not one the reader takes or the sample count is not a whole
// number of frames.
std::string WavBytes(const TWavFormat& format, std::span<const int16_t> samples,
                     const std::string& sourceName = "WAV");

// Writes the file atomically. Throws TFileError or TWavFormatError.
void WriteWavFile(const std::string& path, const TWavFormat& format,
                  std::span<const int16_t> samples);

}  // namespace vidlomar
