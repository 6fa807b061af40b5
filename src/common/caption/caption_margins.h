#pragma once
// The text margins of a caption style bitmap, from the margin file beside it:
// "S3.bmp" has "S3.sqm", plain text lines "Left Margin=10" and so on.

#include <string>
#include <string_view>

namespace vidlomar {

struct TCaptionMargins {
    int Left = 5;
    int Right = 0;
    int Top = 5;
    int Bottom = 0;
    bool operator==(const TCaptionMargins&) const = default;
};

// The largest margin taken from a file; larger values are cut to it, negative
// ones to 0.
inline constexpr int kMaxCaptionMarginPx = 1024;

// The margin file's name for a style image: the name without its last four
// characters, plus ".sqm".
std::string MarginFileOf(std::string_view styleImage);

// Reads the four values ("Left Margin", "Right Margin", "Top Margin",
// "Bottom Margin"; names in any letter case, blanks around names and values
// ignored, other lines ignored). Throws TConvertError naming the value when
// one is missing or not an integer.
TCaptionMargins ParseCaptionMargins(std::string_view text);

// The file text for `margins`, CR LF line ends.
std::string CaptionMarginsText(const TCaptionMargins& margins);

}  // namespace vidlomar
