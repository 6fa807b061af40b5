/*
 * Encodes the samples of a WAV reader to MP3 with LAME and writes them to an open stdio stream.
 * EncodeWithLame lets Configure set up the encoder, then reads, encodes and writes block by block,
 * flushes what LAME still holds and at last goes back to fill in the tag frame, so the stream must
 * be seekable. LAME's error texts gather in a thread-local string, which Fail adds to the
 * exception.
 */
#include "audio/lame_encoder.h"

#include <lame/lame.h>

#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

namespace vidlomar {
namespace {

constexpr size_t kBlockFrames = 8192;

// LAME reports through plain callbacks without a context pointer; its error
// texts are kept per thread so the exception can carry them.
thread_local std::string lameErrors;

// Appends, so texts from several calls end up in one message; each is cut at 511 characters.
void CollectError(const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    lameErrors += text;
}

void IgnoreMessage(const char*, va_list) {}

struct TLameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
using TLame = std::unique_ptr<lame_global_flags, TLameCloser>;

[[noreturn]] void Fail(const std::string& what) {
    std::string detail = lameErrors;
    while (!detail.empty() && (detail.back() == '\n' || detail.back() == ' '))
        detail.pop_back();
    throw TMp3EncodeError(detail.empty() ? what : what + ": " + detail);
}

MPEG_mode LameMode(TMp3StereoMode mode) {
    switch (mode) {
        case TMp3StereoMode::Stereo:
            return STEREO;
        case TMp3StereoMode::JointStereo:
            return JOINT_STEREO;
        case TMp3StereoMode::Mono:
            break;
    }
    return MONO;
}

// Movie sound tags know only 11, 22 and 44 kHz for MP3, so unless the options
// ask for a rate, take the highest of those that the input and the bit rate
// allow (LAME would pick 16 kHz for 22 kHz narration at 16 kbit/s).
int MovieSampleRate(int inputRateHz, int bitRateKbps) {
    struct TRate {
        int hz;
        int minKbps;
        int maxKbps;
    };
    // Highest rate first, each with its range of bit rates. Input of 44100 Hz at 24 kbit/s misses
    // the first row's minimum of 32 and gets 22050; with no bit rate set, the input rate alone
    // decides and it gets 44100.
    constexpr TRate kRates[] = {{44100, 32, 320}, {22050, 8, 160}, {11025, 8, 64}};
    for (const TRate& rate : kRates) {
        const bool bitRateFits =
            bitRateKbps <= 0 || (bitRateKbps >= rate.minKbps && bitRateKbps <= rate.maxKbps);
        if (rate.hz <= inputRateHz && bitRateFits)
            return rate.hz;
    }
    // Input below 11025 Hz, such as 8000, ends here at any bit rate and is resampled upwards.
    return 11025;
}

TLame Configure(const TWavFormat& format, const TLameSettings& settings) {
    TLame lame(lame_init());
    if (!lame)
        Fail("LAME could not start");
    // Set before the other parameters so that errors LAME reports from here on reach Fail.
    lame_set_errorf(lame.get(), CollectError);
    lame_set_debugf(lame.get(), IgnoreMessage);
    lame_set_msgf(lame.get(), IgnoreMessage);
    lame_set_in_samplerate(lame.get(), format.SampleRateHz);
    lame_set_num_channels(lame.get(), format.Channels);
    // LAME mixes stereo input down itself when asked for mono.
    lame_set_mode(lame.get(), LameMode(settings.Mode));
    if (settings.BitRateKbps > 0)
        lame_set_brate(lame.get(), settings.BitRateKbps);
    if (settings.Quality >= 0)
        lame_set_quality(lame.get(), settings.Quality);
    lame_set_out_samplerate(lame.get(), settings.OutSampleRateHz > 0
                                            ? settings.OutSampleRateHz
                                            : MovieSampleRate(static_cast<int>(format.SampleRateHz),
                                                              settings.BitRateKbps));
    lame_set_bWriteVbrTag(lame.get(), 1);
    // Puts the settings into effect, so it has to follow the setters and precede the first
    // samples.
    if (lame_init_params(lame.get()) < 0)
        Fail("LAME refused the encoder settings");
    return lame;
}

void WriteAll(std::FILE* out, const unsigned char* bytes, int count) {
    // A count of zero is normal: LAME holds samples back until it can put out a frame.
    if (count > 0 &&
        std::fwrite(bytes, 1, static_cast<size_t>(count), out) != static_cast<size_t>(count))
        Fail("Cannot write the MP3 file");
}

}  // namespace

void EncodeWithLame(TWavReader& wav, const TLameSettings& settings, std::FILE* out,
                    std::stop_token stop) {
    // Drops texts left by an earlier encoding on this thread, which Fail would otherwise report
    // again.
    lameErrors.clear();
    const TWavFormat& format = wav.Format();
    TLame lame = Configure(format, settings);

    std::vector<int16_t> samples(kBlockFrames * static_cast<size_t>(format.Channels));
    // LAME's own bound for one call's output.
    std::vector<unsigned char> mp3(kBlockFrames * 5 / 4 + 7200);
    // The tag is written back at this position, which need not be 0. A failed ftell matters only
    // if there is a tag, so it is checked there.
    const long start = std::ftell(out);
    for (;;) {
        // Checked once per block, so a cancel waits for at most 8192 frames; what was written
        // before it stays in `out`.
        if (stop.stop_requested())
            throw TMp3EncodeCancelled();
        const size_t frames = wav.ReadFrames(samples);
        if (frames == 0)
            break;
        const int count = static_cast<int>(frames);
        const int size = static_cast<int>(mp3.size());
        // LAME counts samples per channel, so `count` is the number of frames in both calls. Mono
        // input passes the same buffer as left and right.
        const int written = format.Channels == 2
                                ? lame_encode_buffer_interleaved(lame.get(), samples.data(), count,
                                                                 mp3.data(), size)
                                : lame_encode_buffer(lame.get(), samples.data(), samples.data(),
                                                     count, mp3.data(), size);
        if (written < 0)
            Fail("LAME could not encode the samples (" + std::to_string(written) + ")");
        WriteAll(out, mp3.data(), written);
    }
    // Has to come before the tag is fetched, since the tag describes the whole stream.
    const int flushed = lame_encode_flush(lame.get(), mp3.data(), static_cast<int>(mp3.size()));
    if (flushed < 0)
        Fail("LAME could not finish the stream (" + std::to_string(flushed) + ")");
    WriteAll(out, mp3.data(), flushed);

    // The stream began with a silent frame kept for this tag.
    const size_t tagBytes = lame_get_lametag_frame(lame.get(), mp3.data(), mp3.size());
    // For a buffer that is too small LAME returns the size it needs and writes nothing, so a
    // larger value means that `mp3` holds no tag.
    if (tagBytes > 0 && tagBytes <= mp3.size()) {
        if (start < 0 || std::fseek(out, start, SEEK_SET) != 0)
            Fail("Cannot write the MP3 file");
        WriteAll(out, mp3.data(), static_cast<int>(tagBytes));
        // Leaves the stream positioned after the audio instead of just behind the tag.
        if (std::fseek(out, 0, SEEK_END) != 0)
            Fail("Cannot write the MP3 file");
    }
}

}  // namespace vidlomar
