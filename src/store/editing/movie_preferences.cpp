/*
 * Moves the movie's speed and look settings between the project and the preferences page, and
 * gives captions new display times. ReadMoviePreferences and StoreMoviePreferences translate the
 * stored FPS and key speed into seconds and a slider position and back, with values limited on the
 * way in. RecalculateCaptionTimes is a separate step over the frames table, which storing a new
 * caption speed does not start.
 */
#include "editing/movie_preferences.h"

#include <algorithm>

#include "caption/caption.h"
#include "editing/caption_timing.h"
#include "editing/object_entries.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "helpers.h"
#include "project/project_settings.h"

namespace vidlomar {

int KeySpeedPosition(int keySpeed) {
    // A speed missing from the list, such as 12, gives position 0, which KeySpeedAt turns into 30.
    const auto* at = std::find(kKeySpeeds.begin(), kKeySpeeds.end(), keySpeed);
    return at == kKeySpeeds.end() ? 0 : static_cast<int>(at - kKeySpeeds.begin());
}

int KeySpeedAt(int position) {
    // Clamping keeps at() from throwing: -1 gives 30, and 8 or more gives 2.
    return kKeySpeeds.at(static_cast<size_t>(std::clamp(position, 0, int{kKeySpeeds.size()} - 1)));
}

double SecondsPerFrameItem(int index) {
    // The index is 0-based: 0 gives 0.4 seconds and 29 gives 12.
    return (index + 1) * 2 / 5.0;
}

double EnteredSecondsPerFrame(std::string_view text) {
    return EnteredSeconds(text, kSecondsPerFrameLow, kSecondsPerFrameHigh).value_or(2.0);
}

int FpsOfSeconds(double seconds) {
    // At least a fifth of a second: a frame of no time would flash by.
    return std::max(1, RoundHalfEven(seconds * 5));
}

TMoviePreferences ReadMoviePreferences(const TProjectSettings& project) {
    // Seconds can come back changed, since FPS is whole: 0.5 is stored as 2.5 rounded to 2 and
    // reads as 0.4.
    return {.SecondsPerFrame = project.FPS / 5.0,
            .CaptionSpeed = project.CaptionSpeed,
            .MouseSpeed = project.MouseSpeed,
            .KeySpeedPosition = KeySpeedPosition(project.KeySpeed),
            .FrameEffect = project.FrameEffect,
            .JpegQuality = project.JpegQuality,
            .ClickColor = project.ClickColor,
            .BackColor = project.BackColor,
            .AntialiasText = project.AntialiasText,
            .ExactPictures = project.ExactPictures};
}

void StoreMoviePreferences(TProjectSettings& project, const TMoviePreferences& p) {
    project.FPS =
        FpsOfSeconds(std::clamp(p.SecondsPerFrame, kSecondsPerFrameLow, kSecondsPerFrameHigh));
    project.CaptionSpeed = std::clamp(p.CaptionSpeed, kCaptionSpeedLow, kCaptionSpeedHigh);
    project.MouseSpeed = std::clamp(p.MouseSpeed, kMouseSpeedLow, kMouseSpeedHigh);
    project.KeySpeed = KeySpeedAt(p.KeySpeedPosition);
    project.FrameEffect = std::clamp(p.FrameEffect, 0, kFrameEffectCount - 1);
    project.JpegQuality = std::clamp(p.JpegQuality, kJpegQualityLow, kJpegQualityHigh);
    // The mask keeps the three colour bytes and drops the top one: 0x01ABCDEF becomes 0xABCDEF.
    project.ClickColor = p.ClickColor & 0xFFFFFF;
    project.BackColor = p.BackColor & 0xFFFFFF;
    project.AntialiasText = p.AntialiasText;
    project.ExactPictures = p.ExactPictures;
}

// Leaves the table at its end with no range set, so a caller that needs its old row or range must
// restore it.
int RecalculateCaptionTimes(TFrames& frames, int captionSpeed) {
    int retimed = 0;
    // The whole movie, whatever range the table was left with.
    frames.CancelRange();
    for (frames.First(); !frames.Eof(); frames.Next()) {
        const TField type = frames.Field(TFrameField::Type);
        if (type.IsNull())
            continue;
        const int32_t kind = type.AsInteger();
        if (kind != static_cast<int32_t>(TObjectKind::Caption) &&
            kind != static_cast<int32_t>(TObjectKind::RolloverCaption))
            continue;
        TCaption caption;
        // The caption is loaded before Edit, so a throw while loading leaves the row out of edit
        // state.
        caption.LoadFromBlob(frames.Field(TFrameField::Description).AsString());
        frames.Edit();
        frames.Field(TFrameField::Timing)
            .SetInteger(CaptionAutoTiming(caption.PlainText(), captionSpeed));
        frames.Post();
        ++retimed;
    }
    return retimed;
}

}  // namespace vidlomar
