// Any bytes are a WAV file the reader takes or refuses with a typed error;
// what it takes, LAME encodes into a mono stream our reader finds again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/lame_encoder.h"
#include "audio/mp3_info.h"
#include "audio/wav_reader.h"
#include "errors.h"

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// Long inputs would only slow the fuzzer down inside LAME.
constexpr uint64_t kMaxEncodedFrames = 20000;

std::string ReadAll(std::FILE* file) {
    std::string bytes;
    std::rewind(file);
    char block[4096];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0)
        bytes.append(block, n);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vidlomar;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        TWavReader wav = TWavReader::FromBytes(bytes, "fuzz.wav");
        const uint64_t frames = wav.FrameCount();
        Check(frames <= size);
        if (frames > kMaxEncodedFrames)
            return 0;
        // The settings vary with the input so that every mode and rate path runs.
        static const TLameSettings kSettings[] = {
            {16, 9, TMp3StereoMode::Mono, 0},
            {32, 9, TMp3StereoMode::Mono, 22050},
            {128, 9, TMp3StereoMode::JointStereo, 0},
            {8, 9, TMp3StereoMode::Mono, 8000},
        };
        const TLameSettings& settings = kSettings[size % 4];
        const bool mono = settings.Mode == TMp3StereoMode::Mono || wav.Format().Channels == 1;
        std::FILE* out = std::tmpfile();
        if (!out)
            return 0;
        EncodeWithLame(wav, settings, out);
        const std::string mp3 = ReadAll(out);
        std::fclose(out);
        const TMp3Info info = Mp3InfoOfBytes(mp3);
        if (frames > 0) {
            Check(info.HasFrames());
            Check(info.FirstFrameOffset == 0u);
            Check((info.ChannelMode == kSingleChannelMode) == mono);
        }
    } catch (const TFileError&) {
    }
    return 0;
}
