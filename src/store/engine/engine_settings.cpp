// The open project's settings and the values derived from them.
#include "engine/engine_settings.h"

#include "paths/home_folder.h"
#include "project/color_text.h"

namespace vidlomar {

TEngineSettings::TEngineSettings() {
    project_.Background = HomeFolder() + "images/DefaultBackground.bmp";
}

const std::string& TEngineSettings::FontColorName() {
    if (project_.FontColor.empty())
        project_.FontColor = "clBlack";
    return project_.FontColor;
}

uint32_t TEngineSettings::FontColorValue() {
    return ParseColorText(FontColorName()).value_or(0);
}

std::string TEngineSettings::ExportName() const {
    return project_.ExportFileName.empty() ? project_.Name : project_.ExportFileName;
}

void TEngineSettings::SetMovieDefaults(const TMovieDefaults& defaults) {
    movieDefaults_ = defaults;
    project_.Font = defaults.FontName;
    project_.FontSize = defaults.FontSize;
}

void TEngineSettings::NameNewProject(std::string_view name) {
    project_.Name = name.empty() ? "untitled" : std::string(name);
    project_.Description.clear();
}

void TEngineSettings::ApplyNewRecordingDefaults(int pictureWidthPx) {
    // The settings not named here keep the values of the project open before.
    project_.Frames = 0;
    project_.Font = movieDefaults_.FontName;
    project_.FontSize = movieDefaults_.FontSize;
    project_.KeySpeed = 5;
    project_.MouseSpeed = movieDefaults_.MouseSpeed;
    project_.CaptionSpeed = movieDefaults_.CaptionSpeed;
    project_.AntialiasText = 1;
    project_.StopButtons = false;
    project_.ShowProgressBar = true;
    project_.Playbackcontrolpos = 6;
    // The steel controller does not fit a small movie.
    project_.Playbackstyle = pictureWidthPx < 375 ? "blue" : "steel";
    project_.Version = kVersionRecorded;
    project_.BackedUp = false;
    project_.ExactPictures = true;
}

}  // namespace vidlomar
