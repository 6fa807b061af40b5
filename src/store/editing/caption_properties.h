#pragma once
// What the caption page edits of a caption or rollover caption row, found by
// its Name, and the style rules of the page: the style and variant an image
// name stands for, and a style given to every caption of the movie.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vidlomar {

class TFrames;

struct TCaptionFields {
    std::string Description;  // the rich text as RTF bytes
    int32_t TextAlign = 0;    // 0 left, 1 centre, 2 right
    std::string Transition;
    int32_t Timing = 40;  // twentieths of a second
    std::string Image;    // the style bitmap, e.g. "windows3.bmp"
    int32_t Width = 0;
    int32_t Height = 0;
    friend bool operator==(const TCaptionFields&, const TCaptionFields&) = default;
};

// Read only: what kind of caption the row is.
struct TCaptionRowKind {
    bool Rollover = false;   // Type 6
    int32_t FillColour = 0;  // 0 normal, 1 failure, 2 success
};

std::optional<TCaptionFields> ReadCaption(TFrames& frames, std::string_view name);
std::optional<TCaptionRowKind> ReadCaptionKind(TFrames& frames, std::string_view name);
// False, changing nothing, when the row is gone.
bool WriteCaption(TFrames& frames, std::string_view name, const TCaptionFields& fields);

// The style list's entry for a custom style image.
inline constexpr std::string_view kCustomStyleName = "<Custom>";

// A style image as the page shows it: the style and its variant 1..5, or a
// custom picture (Variant 0, Style empty).
struct TStyleChoice {
    std::string Style;
    int Variant = 0;
    bool Custom() const { return Variant == 0; }
    friend bool operator==(const TStyleChoice&, const TStyleChoice&) = default;
};

// A name holding ".BMP" (any case) whose character before the extension is
// a digit 1..5 is a style and variant ("windows3.bmp": "windows", 3; the
// style is the name without its last five characters, never empty);
// anything else is a custom picture.
TStyleChoice StyleOfImage(std::string_view image);
// Style + variant + ".bmp".
std::string StyleImageName(std::string_view style, int variant);

// Gives every caption and rollover caption of the movie whose FillColour is
// `fillColour` the style `style`: each keeps its own variant part (the text
// from the character before its last "." to the end, "3.bmp"), or takes
// "1.bmp" when `exists` says the images folder lacks that file. With the
// custom style every one takes `customImage`. Returns how many rows changed.
// The table's index and cursor are left as they were (the cursor on the
// same row).
int ApplyStyleToAllCaptions(TFrames& frames, int32_t fillColour, std::string_view style,
                            std::string_view customImage,
                            const std::function<bool(const std::string&)>& exists);

// The style of a confirmed caption that becomes the style of new captions:
// empty for the success and failure styles, which only their captions use.
std::string StyleForNewCaptions(std::string_view style);

}  // namespace vidlomar
