#pragma once
// The audio dialog's work on one frame's narration: a working copy
// ("tempSound.wav" and "tempSound.mp3" in the project folder) that recording,
// import and clearing change, and that becomes the frame's clip only when the
// dialog is left with OK, next or previous. Every other way out discards it.
//
// The file work may run on a worker thread (an import of a long WAV); the
// frames table is written by StoreFrameAudioFields on the table's thread.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

#include "audio/mp3_info.h"

namespace vidlomar {

class TFrames;
class TWavStream;

// A file the user chose cannot become narration; the message says why and
// the working copy is as it was.
class TAudioImportError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What the working copy holds.
enum class TWorkingAudio { None, Wav, Mp3, WavAndMp3 };

class TFrameAudioCopy {
  public:
    // `frameBase` is the frame's FrameAudioBase; the working copy lies beside it.
    explicit TFrameAudioCopy(std::string frameBase);

    // Clears the working copy and copies the frame's clip and WAV into it
    // (a file the frame lacks is skipped).
    void Open();
    // Removes the working copy's files.
    void Clear();

    TWorkingAudio Holds() const;
    std::string WavPath() const { return working_ + ".wav"; }
    std::string Mp3Path() const { return working_ + ".mp3"; }
    // The file to listen to: the MP3, else the WAV; empty when neither.
    std::optional<std::string> PlayableFile() const;
    // Of the working MP3; zero without one.
    uint64_t Mp3Bytes() const;
    TMp3Info Mp3Info() const;

    // A recording becomes the working WAV and is encoded to the working MP3.
    // Returns the encoder's error text (empty on success); on an error the
    // working copy keeps the WAV and has no MP3, as a failed encoding leaves it.
    std::string StoreRecording(const TWavStream& recording, std::stop_token stop = {});

    // A WAV (PCM of 8 or 16 bits, mono or stereo, any rate LAME can take) is
    // encoded at 16 kbit/s mono and kept with its MP3; an MP3 is checked for
    // frames a movie can carry and copied, dropping the working WAV. Throws
    // TAudioImportError, or TMp3EncodeCancelled when `stop` ended it; the
    // working copy changes only when it succeeds.
    void Import(const std::string& path, std::stop_token stop = {});

    // The working copy becomes the frame's clip (or its absence) and is
    // removed. Returns MP3Time: the clip's length in seconds, 0 without one.
    // Throws TFileError when a file cannot be written.
    double SaveToFrame();

  private:
    std::string frameBase_;
    std::string working_;
};

// MP3Time and AudioPause of frame `frameNumber`'s row; false when the table
// has no such frame.
bool StoreFrameAudioFields(TFrames& frames, int frameNumber, double mp3TimeSeconds,
                           bool audioPause);

// The plain texts of frame `frameNumber`'s captions, bottom first, leaving out
// those that still read as a new caption does.
std::vector<std::string> FrameCaptionTexts(TFrames& frames, int frameNumber);

}  // namespace vidlomar
