#pragma once
// TSWFSound: one event sound of the movie, defined from an MP3 file (a WAV
// file is converted first) and started at any frame as often as needed. No
// streaming sound is written.
//
// The writer neither encodes nor parses MP3: the WAV conversion and the
// reading of the MP3 header come from the caller (the store's audio code),
// so that the writer stays free of it.

#include <functional>
#include <optional>
#include <string>

#include "writer/swf_diagnostics.h"
#include "writer/swf_errors.h"
#include "writer/swf_low_lib.h"

namespace vidlomar {

struct TMp3Format {
    int sampleRateHz = 0;
    int channelMode = 0;  // 3: single channel
};

struct TSoundFileAccess {
    // The MP3 file made from a WAV file, or empty when the conversion failed.
    std::function<std::string(const std::string& wavFileName)> convertWavToMp3;
    // Empty when the file holds no MP3 frame header. May throw; its errors
    // pass to LoadFile's caller.
    std::function<std::optional<TMp3Format>(const std::string& mp3FileName)> readMp3Format;
};

// A sound file that is no MP3: players would get bytes they cannot decode.
class TSwfSoundFormatError : public TSwfError {
  public:
    explicit TSwfSoundFormatError(const std::string& fileName)
        : TSwfError("No MP3 frame header found: " + fileName), fileName_(fileName) {}
    const std::string& FileName() const { return fileName_; }

  private:
    std::string fileName_;
};

class TSWFSound {
  public:
    static constexpr int kNoSound = -1;
    static constexpr int kSingleChannelMode = 3;

    // `diagnostics` may be null.
    TSWFSound(TSWFLowLib& lowLib, TSoundFileAccess access, TSwfDiagnostics* diagnostics = nullptr);

    // Writes one DefineSound of the whole file and returns its id, or
    // kNoSound (and writes nothing) when the file does not exist or its
    // conversion failed. A name containing ".WAV" in any case is converted.
    // A rate the format has no code for is reported and written as 11 kHz.
    // Throws TSwfSoundFormatError, writing nothing, when the reader finds no
    // MP3 frame header; and what reading the file throws (TFileError).
    int LoadFile(const std::string& fileName);
    void WriteStartSound();
    // Starts it on another timeline, a movie clip's being written.
    void WriteStartSound(TSWFLowLib& timeline) const;
    int SoundId() const { return soundId_; }

    // The two-bit rate field: 5.5, 11, 22 or 44 kHz, or -1.
    static int RateCode(int sampleRateHz);

  private:
    TSWFLowLib& lowLib_;
    TSoundFileAccess access_;
    TSwfDiagnostics* diagnostics_;
    int soundId_ = kNoSound;
};

}  // namespace vidlomar
