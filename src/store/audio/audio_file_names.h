#pragma once
// The names of a frame's audio files in the project's data folder, and the
// letter case of their extensions. The program grew up on a file system that
// ignores case and spells the same file "Frame7.wav", "Frame7.WAV" or
// "Frame7.mp3" in different places; here these find the one file that exists.

#include <cstdint>
#include <optional>
#include <string>

namespace vidlomar {

// The data folder + "Frame" + the frame's FrameID, or + its frame number in
// projects of `Version` 1; no extension. The clip is this + ".mp3", the WAV it
// was made from + ".wav".
std::string FrameAudioBase(const std::string& dataFolder, int32_t frameId, int32_t frameNumber,
                           int projectVersion);

// The frame's audio file: base + ".mp3" when it exists, else base + ".wav";
// either extension in any case. Empty when the frame has no audio.
std::optional<std::string> FrameAudioFile(const std::string& base);

// `path` when that file exists, else the file in the same folder whose name
// differs only in the case of its extension (the first in name order when
// there are several). Empty when there is none.
std::optional<std::string> FindFileIgnoringExtensionCase(const std::string& path);

// A path ending in ".mp3" in any case, spelled as the project store names its
// clips (lower case); any other path unchanged.
std::string Mp3ClipSpelling(const std::string& path);

// Removes the files beside `path` whose names differ from it only in the case
// of the extension, so that after a write `path` is the one such file, as it
// would be where case does not count. Returns false when one cannot be removed.
bool RemoveExtensionCaseTwins(const std::string& path);

}  // namespace vidlomar
