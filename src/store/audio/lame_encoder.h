#pragma once
// MP3 encoding with LAME, built in through libmp3lame. Plain blocking code; a
// caller that must stay responsive runs it on a worker thread and asks it to
// stop through the stop token, which is checked between blocks of samples.

#include <cstdio>
#include <stdexcept>
#include <stop_token>

#include "audio/encoder_options.h"
#include "audio/wav_reader.h"

namespace vidlomar {

// LAME refused the settings or the samples, or the output could not be written.
class TMp3EncodeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The stop token asked the encoding to end before it was done.
class TMp3EncodeCancelled : public std::runtime_error {
  public:
    TMp3EncodeCancelled() : std::runtime_error("MP3 encoding cancelled") {}
};

// Encodes the samples `wav` has left into `out`, which must be an empty file
// open for writing and seeking: its first frame is rewritten at the end with
// LAME's "Info" tag (frame count and encoder delay, for exact decoder lengths).
// Time grows linearly with the length; memory does not grow. Throws TMp3EncodeError,
// TMp3EncodeCancelled, or TFileError from the reader.
void EncodeWithLame(TWavReader& wav, const TLameSettings& settings, std::FILE* out,
                    std::stop_token stop = {});

}  // namespace vidlomar
