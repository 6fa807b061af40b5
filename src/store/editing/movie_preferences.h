#pragma once
// The movie's speeds and look as the movie preferences page edits them:
// seconds per frame (the project's FPS is seconds x 5), the caption reading
// speed with the retiming of every caption, the pointer and keystroke
// speeds, the frame transition, the JPEG quality, the click and background
// colours and the text smoothing.

#include <array>
#include <cstdint>
#include <string_view>

namespace vidlomar {

class TFrames;
struct TProjectSettings;

// KeySpeed (SWF frames per keystroke image) at the slider's positions, slow to fast.
inline constexpr std::array<int, 8> kKeySpeeds = {30, 20, 15, 10, 5, 4, 3, 2};
// The position whose value is `keySpeed`; 0 when none is.
int KeySpeedPosition(int keySpeed);
int KeySpeedAt(int position);

// The seconds list: i x 2 / 5 for i = 1 .. 30.
inline constexpr int kSecondsPerFrameItemCount = 30;
double SecondsPerFrameItem(int index);
inline constexpr double kSecondsPerFrameLow = 0.1;
inline constexpr double kSecondsPerFrameHigh = 60.0;
// Typed seconds kept within 0.1 .. 60; 2 when the text is no number.
double EnteredSecondsPerFrame(std::string_view text);
// FPS := round(seconds x 5), halves to even, and at least 1.
int FpsOfSeconds(double seconds);

inline constexpr int kCaptionSpeedLow = 0;
inline constexpr int kCaptionSpeedHigh = 100;
inline constexpr int kMouseSpeedLow = 50;
inline constexpr int kMouseSpeedHigh = 150;
inline constexpr int kJpegQualityLow = 5;
inline constexpr int kJpegQualityHigh = 95;
inline constexpr int kFrameEffectCount = 3;

struct TMoviePreferences {
    double SecondsPerFrame = 2.0;
    int CaptionSpeed = 50;
    int MouseSpeed = 100;
    int KeySpeedPosition = 0;
    int FrameEffect = 0;
    int JpegQuality = 75;
    int32_t ClickColor = 0xFFFFFF;  // 0x00BBGGRR
    int32_t BackColor = 0xFFFFFF;
    int AntialiasText = 0;
    bool ExactPictures = false;
    friend bool operator==(const TMoviePreferences&, const TMoviePreferences&) = default;
};

TMoviePreferences ReadMoviePreferences(const TProjectSettings& project);
// Every value into the project, each kept within its range; KeySpeed is the
// value at the position.
void StoreMoviePreferences(TProjectSettings& project, const TMoviePreferences& preferences);

// Every caption and rollover caption gets Timing := CaptionAutoTiming of its
// plain text at `captionSpeed`. Returns how many rows were retimed.
int RecalculateCaptionTimes(TFrames& frames, int captionSpeed);

}  // namespace vidlomar
