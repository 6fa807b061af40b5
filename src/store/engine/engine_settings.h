#pragma once
// The open project's settings (the keys of its project file) and the
// preferences' defaults for new projects and movies, with the values derived
// from them. Single-threaded, like the rest of the engine.

#include <cstdint>
#include <string>
#include <string_view>

#include "project/project_settings.h"
#include "records.h"

namespace vidlomar {

class TEngineSettings {
  public:
    // The program's start values; the background is the images folder's
    // default picture.
    TEngineSettings();

    // The keys of the project file, edited field by field by the dialogs.
    TProjectSettings& Project() { return project_; }
    const TProjectSettings& Project() const { return project_; }

    // `Project().FontColor`; when empty it becomes, and reads as, "clBlack".
    const std::string& FontColorName();
    // The caption colour as 0x00BBGGRR; black for a name that has no value.
    uint32_t FontColorValue();
    // `ExportFileName`, or `Name` when that is empty.
    std::string ExportName() const;

    // The preferences' defaults, refreshed whenever the preferences are
    // loaded or saved.
    const TMovieDefaults& MovieDefaults() const { return movieDefaults_; }
    // Copies the preferences' defaults; the caption font and size follow them.
    void SetMovieDefaults(const TMovieDefaults& defaults);
    // Copies them and leaves the open project's settings alone.
    void KeepMovieDefaults(const TMovieDefaults& defaults) { movieDefaults_ = defaults; }

    // A new, never-saved project's name ("untitled" when empty); no description.
    void NameNewProject(std::string_view name);
    // At the start of a new recording: the settings a new recording starts
    // with; the others keep the values of the project open before.
    void ApplyNewRecordingDefaults(int pictureWidthPx);

  private:
    TProjectSettings project_;
    TMovieDefaults movieDefaults_;
};

}  // namespace vidlomar
