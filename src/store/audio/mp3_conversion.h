#pragma once
// WAV files made into MP3 files, as recording, import, re-encoding and the
// sound writer ask for them. Each call blocks until the file is written; the
// encoding of a long narration takes a while, so callers that must stay
// responsive run it on a worker thread and may stop it with the token.

#include <stop_token>
#include <string>
#include <string_view>

#include "audio/encoder_options.h"

namespace vidlomar {

// The error text of every failed encoding; the user is told to reinstall.
inline constexpr std::string_view kMp3PluginMissing =
    "The MP3 plugin cannot be found on your PC. Please reinstall Vidlomar to reinstall the MP3 "
    "Plugin.";
// The error text when the stop token ended the encoding.
inline constexpr std::string_view kMp3EncodingCancelled = "The MP3 encoding was cancelled.";

// Encodes `wavPath` to `mp3Path`: written beside the target and renamed over it
// at the end, so a failure leaves no half file and keeps an older MP3. Both
// paths are taken whatever the case of their extensions (see EncodeMp3).
// Throws TFileError, TWavFormatError, TMp3EncodeError or TMp3EncodeCancelled.
void EncodeWavFileToMp3(const std::string& wavPath, const std::string& mp3Path,
                        const TLameSettings& settings, std::stop_token stop = {});

// The encoder call of the recording, import and re-encoding code: the fast
// encoder's bit rate text (bits per second) and the fallback encoder's options
// (see ParseEncoderSettings). Empty on success, else kMp3PluginMissing, or
// kMp3EncodingCancelled; the reason is logged.
//
// The WAV is found whatever the case of its extension; an MP3 path ending in
// ".mp3" in any case is written as the store spells its clips, lower case, and
// replaces any file whose name differs from it only in that case.
std::string EncodeMp3(const std::string& wavPath, const std::string& mp3Path,
                      std::string_view fastBitRate, std::string_view fallbackOptions,
                      std::stop_token stop = {});

struct TMp3Conversion {
    std::string Mp3FileName;  // empty on failure
    std::string Error;        // empty on success
};

// Takes `fileName` without its last four characters as base and encodes
// base + ".WAV" to base + ".MP3" at 16 kbit/s mono; on success the MP3 file is
// base + ".mp3".
TMp3Conversion ConvertWavToMp3(const std::string& fileName, std::stop_token stop = {});

}  // namespace vidlomar
