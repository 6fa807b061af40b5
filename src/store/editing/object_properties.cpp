/*
 * Moves values between the table row of an object and one struct per kind of page. Every read and
 * write first calls LocateObject, which places the cursor; the field access that follows works on
 * the current row. The kinds share columns under different meanings: MouseX is the attempt count
 * of a click box but the font family of a text entry box, and AudioPause is an image's transparent
 * background. Nothing here compares the row's Type with the function called, so the caller must
 * pick the pair that fits, with ReadObjectRowInfo giving the kind. ConfirmedHighlightDefaults
 * stands apart and touches no table.
 */
#include "editing/object_properties.h"

#include <cmath>

#include "editing/object_lookup.h"
#include "frames/frames.h"

namespace vidlomar {
namespace {

// Int, Flag and Text read the row under the cursor, so LocateObject must have succeeded before
// they are called.
int32_t Int(TFrames& frames, TFrameField field) {
    return frames.Field(field).AsInteger();
}
bool Flag(TFrames& frames, TFrameField field) {
    return frames.Field(field).AsBoolean();
}
std::string Text(TFrames& frames, TFrameField field) {
    return frames.Field(field).AsString();
}

// Runs `write` on the row named `name` in edit state and posts it.
template <class Write>
bool EditRow(TFrames& frames, std::string_view name, Write&& write) {
    // A missing row returns before Edit, so `write` does not run. The callers' lambdas capture by
    // reference, which holds because `write` runs inside this call and is not kept.
    if (!LocateObject(frames, name))
        return false;
    frames.Edit();
    write();
    frames.Post();
    return true;
}

}  // namespace

std::optional<TObjectRowInfo> ReadObjectRowInfo(TFrames& frames, std::string_view name) {
    if (!LocateObject(frames, name))
        return std::nullopt;
    TObjectRowInfo info;
    // Only the listed values are cast to TObjectKind. Others, such as 2, 9 or a negative number,
    // take the default branch; a new kind needs its own case here or it opens as a highlight box.
    switch (const int32_t type = Int(frames, TFrameField::Type)) {
        case 0:
        case 1:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
            info.Kind = static_cast<TObjectKind>(type);
            break;
        default:
            info.Kind = TObjectKind::HighlightBox;
    }
    info.FrameNumber = Int(frames, TFrameField::FrameNumber);
    info.FrameID = Int(frames, TFrameField::FrameID);
    info.UniqueID = Int(frames, TFrameField::UniqueID);
    // Tests for null rather than for 0, matching AttachObject, which clears Link to detach.
    info.Attached = !frames.Field(TFrameField::Link).IsNull();
    info.Name = Text(frames, TFrameField::Name);
    return info;
}

std::optional<THighlightBoxFields> ReadHighlightBox(TFrames& frames, std::string_view name) {
    if (!LocateObject(frames, name))
        return std::nullopt;
    // Designated initialisers have to follow the member order of the struct, so reordering the
    // struct means reordering this list too.
    return THighlightBoxFields{.FrameColour = Int(frames, TFrameField::FrameColour),
                               .FillColour = Int(frames, TFrameField::FillColour),
                               .FrameWidth = Int(frames, TFrameField::FrameWidth),
                               .Transparency = Int(frames, TFrameField::Transparency),
                               .Timing = Int(frames, TFrameField::Timing),
                               .StartTime = Int(frames, TFrameField::StartTime),
                               .Transition = Text(frames, TFrameField::Transition)};
}

bool WriteHighlightBox(TFrames& frames, std::string_view name, const THighlightBoxFields& f) {
    // All seven fields are replaced, not just the edited ones. A caller should start from what
    // ReadHighlightBox returned, or the struct's defaults overwrite stored values.
    return EditRow(frames, name, [&] {
        frames.Field(TFrameField::FrameColour).SetInteger(f.FrameColour);
        frames.Field(TFrameField::FillColour).SetInteger(f.FillColour);
        frames.Field(TFrameField::FrameWidth).SetInteger(f.FrameWidth);
        frames.Field(TFrameField::Transparency).SetInteger(f.Transparency);
        frames.Field(TFrameField::Timing).SetInteger(f.Timing);
        frames.Field(TFrameField::StartTime).SetInteger(f.StartTime);
        frames.Field(TFrameField::Transition).SetString(f.Transition);
    });
}

std::optional<TImageFields> ReadImage(TFrames& frames, std::string_view name) {
    if (!LocateObject(frames, name))
        return std::nullopt;
    // TransparentBackground is kept in AudioPause, and WriteImage must use the same column.
    return TImageFields{.Transparency = Int(frames, TFrameField::Transparency),
                        .StartTime = Int(frames, TFrameField::StartTime),
                        .Timing = Int(frames, TFrameField::Timing),
                        .Transition = Text(frames, TFrameField::Transition),
                        .TransparentBackground = Flag(frames, TFrameField::AudioPause),
                        .Image = Text(frames, TFrameField::Image)};
}

bool WriteImage(TFrames& frames, std::string_view name, const TImageFields& f) {
    return EditRow(frames, name, [&] {
        frames.Field(TFrameField::Transparency).SetInteger(f.Transparency);
        frames.Field(TFrameField::StartTime).SetInteger(f.StartTime);
        frames.Field(TFrameField::Timing).SetInteger(f.Timing);
        frames.Field(TFrameField::Transition).SetString(f.Transition);
        frames.Field(TFrameField::AudioPause).SetBoolean(f.TransparentBackground);
        frames.Field(TFrameField::Image).SetString(f.Image);
    });
}

std::optional<TClickBoxFields> ReadClickBox(TFrames& frames, std::string_view name) {
    if (!LocateObject(frames, name))
        return std::nullopt;
    // The flags and the attempt count sit in borrowed columns. Each pairing here has to match
    // WriteClickBox, or a value comes back as another setting.
    return TClickBoxFields{.OnSuccess = ReadAction(frames, TActionSlot::OnSuccess),
                           .AfterLastAttempt = ReadAction(frames, TActionSlot::AfterLastAttempt),
                           .StopAudio = Flag(frames, TFrameField::StraightPath),
                           .PauseUntilClicked = Flag(frames, TFrameField::FullColor),
                           .TrackResponse = Flag(frames, TFrameField::AudioPause),
                           .Attempts = Int(frames, TFrameField::MouseX)};
}

bool WriteClickBox(TFrames& frames, std::string_view name, const TClickBoxFields& f) {
    return EditRow(frames, name, [&] {
        WriteAction(frames, TActionSlot::OnSuccess, f.OnSuccess, kClickBoxScoreCommand);
        WriteAction(frames, TActionSlot::AfterLastAttempt, f.AfterLastAttempt,
                    kClickBoxScoreCommand);
        frames.Field(TFrameField::StraightPath).SetBoolean(f.StopAudio);
        frames.Field(TFrameField::FullColor).SetBoolean(f.PauseUntilClicked);
        // EndTime is derived from PauseUntilClicked on every write, 1 when set and 10 when not.
        // ReadClickBox takes the flag from FullColor, so the two columns must be written together.
        frames.Field(TFrameField::EndTime).SetInteger(f.PauseUntilClicked ? 1 : 10);
        frames.Field(TFrameField::MouseX).SetInteger(f.Attempts);
        frames.Field(TFrameField::AudioPause).SetBoolean(f.TrackResponse);
    });
}

std::optional<TTextEntryBoxFields> ReadTextEntryBox(TFrames& frames, std::string_view name) {
    if (!LocateObject(frames, name))
        return std::nullopt;
    // FontColour lives in the floating-point MP3Time column. Rounding to nearest, not truncating,
    // brings back the whole number: 254.9999 reads as 255 instead of 254.
    return TTextEntryBoxFields{
        .CorrectEntry = Text(frames, TFrameField::Description),
        .Password = Flag(frames, TFrameField::StraightPath),
        .ShowFrame = Flag(frames, TFrameField::FullColor),
        .CaseSensitive = Flag(frames, TFrameField::Active),
        .TrackResponse = Flag(frames, TFrameField::AudioPause),
        .Attempts = Int(frames, TFrameField::FrameColour),
        .FontSize = Int(frames, TFrameField::Sounds),
        .FontColour =
            static_cast<int32_t>(std::lround(frames.Field(TFrameField::MP3Time).AsFloat())),
        .FontFamily = Int(frames, TFrameField::MouseX),
        .OnSuccess = ReadAction(frames, TActionSlot::OnSuccess),
        .AfterLastAttempt = ReadAction(frames, TActionSlot::AfterLastAttempt)};
}

bool WriteTextEntryBox(TFrames& frames, std::string_view name, const TTextEntryBoxFields& f) {
    // FrameColour receives the attempt count here and the colour goes to MP3Time, so running
    // WriteHighlightBox on such a row would replace the attempts with a colour.
    return EditRow(frames, name, [&] {
        frames.Field(TFrameField::Description).SetBytes(f.CorrectEntry);
        frames.Field(TFrameField::StraightPath).SetBoolean(f.Password);
        frames.Field(TFrameField::FullColor).SetBoolean(f.ShowFrame);
        frames.Field(TFrameField::Active).SetBoolean(f.CaseSensitive);
        frames.Field(TFrameField::AudioPause).SetBoolean(f.TrackResponse);
        frames.Field(TFrameField::FrameColour).SetInteger(f.Attempts);
        frames.Field(TFrameField::Sounds).SetInteger(f.FontSize);
        frames.Field(TFrameField::MP3Time).SetFloat(f.FontColour);
        frames.Field(TFrameField::MouseX).SetInteger(f.FontFamily);
        WriteAction(frames, TActionSlot::OnSuccess, f.OnSuccess, kEntryBoxScoreCommand);
        WriteAction(frames, TActionSlot::AfterLastAttempt, f.AfterLastAttempt,
                    kEntryBoxScoreCommand);
    });
}

THighlightDefaultsChange ConfirmedHighlightDefaults(const THighlightDefaults& current,
                                                    const THighlightBoxFields& confirmed) {
    // Starts from the current defaults, so Defaults is complete in either case. The confirmed
    // Timing, StartTime and Transition are not carried over.
    THighlightDefaultsChange change{.Defaults = current};
    change.Defaults.FrameWidth = confirmed.FrameWidth;
    change.Defaults.FillColour = confirmed.FillColour;
    // Against defaults of 0x00FF80 and 50, confirming a transparency of 30 sets WritePreferences.
    // Changing only the width from 2 to 3 leaves it false, yet Defaults has the new width, so the
    // caller must take Defaults either way.
    if (confirmed.FrameColour != current.FrameColour ||
        confirmed.Transparency != current.Transparency) {
        change.Defaults.FrameColour = confirmed.FrameColour;
        change.Defaults.Transparency = confirmed.Transparency;
        change.WritePreferences = true;
    }
    return change;
}

}  // namespace vidlomar
