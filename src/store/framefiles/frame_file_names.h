#pragma once
// The names of a frame's image files: the data folder + "frame" + file number
// + extension, the file number being the frame's FrameID.

#include <string>
#include <string_view>

namespace vidlomar {

class TFrameOperations;

inline constexpr std::string_view kFramePictureExt = ".vqz";
inline constexpr std::string_view kKeystrokeExt = ".vqx";
inline constexpr std::string_view kKeystrokeCountExt = ".vxq";
inline constexpr std::string_view kThumbnailExt = ".vqy";
inline constexpr std::string_view kCacheExt = ".vqq";

// `folder` ends in "/".
std::string FrameFileName(const std::string& folder, int fileNumber, std::string_view ext);

// The file number of frame `frameNumber`: the FrameID of its frame row when the table has
// at least `frameNumber` rows and a frame `frameNumber`; the number itself otherwise (also without
// a table). Moves the table to frame `frameNumber`'s row when it looks it up.
int FrameFileNumber(TFrameOperations& operations, int frameNumber);

}  // namespace vidlomar
