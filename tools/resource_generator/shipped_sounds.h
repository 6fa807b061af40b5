#pragma once
// The sounds that ship with the program, synthesised from filtered noise
// bursts and short decaying tones. Deterministic: the noise has a fixed seed
// and its own generator, so every build writes the same samples.

#include <cstdint>
#include <string>
#include <vector>

namespace vidlomar {

struct TSynthSound {
    int SampleRateHz = 0;
    std::vector<int16_t> Samples;  // mono
};

// The click a recorded mouse press adds to a movie: ~60 ms at 11025 Hz.
TSynthSound MouseClickSound();
// The tap a recorded keystroke adds: ~70 ms at 11025 Hz.
TSynthSound KeyClickSound();
// The chime the info screen of a movie plays when it opens: ~600 ms at
// 11025 Hz.
TSynthSound InfoSound();
// The capture feedback: a shutter (two clicks and a short whir) and a click,
// both at 22050 Hz.
TSynthSound CameraSound();
TSynthSound ClickSound();

// Writes "mouse.mp3", "keyClick.mp3", "info.mp3", "CAMERA.wav" and "CLICK.wav" into
// `folder` (which must exist). The MP3s go through the store's encoder from
// WAVs in a temporary folder. Throws std::runtime_error naming the file.
void WriteShippedSounds(const std::string& folder);

}  // namespace vidlomar
