#pragma once
// The narration WAV of the sample: the sentence spoken by espeak-ng when it
// is installed, else a short chime, so that the sample always has a clip.

#include <string>

namespace vidlomar::sample {

struct TNarration {
    std::string wavPath;
    bool spoken = false;  // false: the chime
};

// Writes "narration.wav" into `folder`. Throws TFileError when the chime
// cannot be written.
TNarration MakeNarration(const std::string& folder, const std::string& sentence);

}  // namespace vidlomar::sample
