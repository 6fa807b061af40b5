#pragma once
// The text new captions start with: the project's caption font, size and
// colour.

#include <string>
#include <string_view>

#include "rtf/rich_text.h"

namespace vidlomar {

class TEngineSettings;

// The project's caption font, size and colour; where the project names none,
// the preferences' defaults for new movies.
TTextStyle ProjectCaptionTextStyle(TEngineSettings& settings);

// A confirmed caption's font, size (whole points) and colour become the
// project's (Font, FontSize, FontColor); a colour the project already names
// keeps its name.
void KeepProjectCaptionTextStyle(TEngineSettings& settings, const TTextStyle& style);

// `text` as a caption's Description (RTF bytes) in `style`.
std::string CaptionDescription(std::string_view text, const TTextStyle& style,
                               TParagraphAlign align);

// "Double-click to edit the caption", the text of a caption from the menu.
const std::string& NewCaptionText();

}  // namespace vidlomar
