/*
 * Gives names to the tag type numbers that the SWF format assigns, for calls such as BeginTag to
 * take. The numbers go into the movie file, so they are fixed by the format: with another value a
 * player would read the tag's body as a different kind of tag.
 */
#pragma once
// Codes of the SWF tags this writer produces.

namespace vidlomar::swf_tag {

inline constexpr int kEnd = 0;
inline constexpr int kShowFrame = 1;
inline constexpr int kDefineShape = 2;
inline constexpr int kDefineButton = 7;
inline constexpr int kSetBackgroundColor = 9;
inline constexpr int kDoAction = 12;
inline constexpr int kDefineSound = 14;
inline constexpr int kStartSound = 15;
inline constexpr int kDefineBitsLossless = 20;
inline constexpr int kDefineBitsJPEG2 = 21;
inline constexpr int kPlaceObject2 = 26;
inline constexpr int kRemoveObject2 = 28;
inline constexpr int kDefineShape3 = 32;
inline constexpr int kDefineButton2 = 34;
inline constexpr int kDefineBitsLossless2 = 36;
inline constexpr int kDefineEditText = 37;
inline constexpr int kDefineSprite = 39;
inline constexpr int kFrameLabel = 43;
inline constexpr int kDefineFont2 = 48;

}  // namespace vidlomar::swf_tag
