/*
 * Converts between the project's caption font settings and the text style that captions are built
 * with. One function reads the settings into a style, another writes a confirmed style back, and a
 * third wraps plain text in a style as a caption's stored bytes.
 */
#include "editing/caption_defaults.h"

#include "caption/caption.h"
#include "engine/engine_settings.h"
#include "project/color_text.h"
#include "strings/string_table.h"

namespace vidlomar {

TTextStyle ProjectCaptionTextStyle(TEngineSettings& settings) {
    const TProjectSettings& project = settings.Project();
    TTextStyle style;
    style.FontName = project.Font.empty() ? settings.MovieDefaults().FontName : project.Font;
    const int sizePt = project.FontSize > 0 ? project.FontSize : settings.MovieDefaults().FontSize;
    style.SizeHalfPoints = sizePt * 2;
    style.Color = settings.FontColorValue();
    return style;
}

void KeepProjectCaptionTextStyle(TEngineSettings& settings, const TTextStyle& style) {
    TProjectSettings& project = settings.Project();
    project.Font = style.FontName;
    // Odd half-point sizes round up: 23 half points become 12 pt, which ProjectCaptionTextStyle
    // reads back as 24.
    project.FontSize = (style.SizeHalfPoints + 1) / 2;
    if (settings.FontColorValue() != style.Color)
        project.FontColor = ColorText(style.Color);
}

std::string CaptionDescription(std::string_view text, const TTextStyle& style,
                               TParagraphAlign align) {
    TCaption caption;
    caption.RichText = RichTextFromPlain(text, style, align);
    return caption.SaveToBlob();
}

const std::string& NewCaptionText() {
    return Str("NewCaptionText");
}

}  // namespace vidlomar
