#pragma once
// The program preferences, as the preferences file stores them; the main
// window owns them.

#include <array>
#include <cstdint>
#include <string>

#include "records.h"

namespace vidlomar {

// The program preferences. The defaults here are those of a missing
// preferences file.
struct TOptions {
    bool RecordClicks = true;
    bool PlayKeyClicks = true;
    bool VisualClicks = true;
    bool CameraSounds = true;
    bool MouseSounds = true;
    int xSize = 640;
    int ySize = 480;
    bool AutoCapture = true;
    bool KeystrokeCapture = true;
    bool Maximized = false;
    bool DetailView = false;
    bool DoubleSize = false;
    bool AdvancedToolbar = true;
    bool ExportFullScreen = false;
    bool ExportPocketPC = false;
    bool ExportHTML = true;
    bool ExportAndView = false;
    std::string plugins;
    TDateTime lastUpgrade = 0;
    TFTPSettings FTP;
    TMovieDefaults MovieDefaults;
    int HighlightColor = 0x00FF80;
    int HighlightFill = 50;
    int HighlightFrameWidth = 2;
    int HighlightFillColor = 0xE1E1E1;
    std::string ExportDirectory;
    std::string BackupDir;
    bool HideCapture = false;
    uint8_t ToolbarAlign = 1;
    uint8_t AdvancedToolbarAlign = 3;
    std::array<std::string, 5> RecentProjects;
    bool ResizeRepos = true;
    bool AutoSizeCaptions = false;
    // The product's web site, linked from a movie's info screen; empty: no link.
    std::string ProductWebSite;
};

}  // namespace vidlomar
