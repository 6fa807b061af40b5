#pragma once
// The oldest projects have no frames table file: their project file keeps one
// section per frame, "Frame-" + frame number, with the keys "data1" to
// "data13" (1 pointer x, 2 pointer y, 8 "Y" when active, 9 transition,
// 10 timing, 11 frame id; the others are not used).

#include <string>

#include "ini/ini_file.h"

namespace vidlomar {

class TFrames;

// The most frames such a project is taken to hold: a larger "Frames" value is
// damage, not a movie.
inline constexpr int kMaxLegacyFrames = 100000;

// Appends a frame row for each of frames 1..frameCount; a missing section or
// key takes its default (pointer at 800, 600; frame id = number; "Fade In &
// Out"). Throws TProjectFileError naming the section and key of a value that is
// no number, or "Frames" when frameCount is beyond kMaxLegacyFrames.
void ReadLegacyFrameSections(const TIniFile& ini, int frameCount, TFrames& table,
                             const std::string& projectFile);

}  // namespace vidlomar
