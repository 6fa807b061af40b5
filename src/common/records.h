#pragma once
// Plain records shared by the main window, the project engine, the builder and
// the editor. They hold no behaviour; each lives as a field of its owner.
// Colours are 32-bit values laid out 0x00BBGGRR.

#include <cstdint>
#include <string>

namespace vidlomar {

// Days since 30 December 1899, as the files store dates.
using TDateTime = double;

struct TFTPSettings {
    std::string Server;
    std::string Port;
    std::string Username;
    std::string Password;
    std::string Directory;
    // The upload goes only over an encrypted connection (TLS).
    bool RequireTls = false;
};

struct TMovieDefaults {
    int CaptionSpeed = 50;
    int MouseSpeed = 100;
    std::string FontName = "Arial";
    int FontSize = 8;
    std::string CaptionStyle = "Callout";
};

// The command line as the main window keeps it.
struct TRDParameters {
    std::string Mode;  // first argument, upper-cased
    std::string ProjectArg;
    std::string OutputArg;
    std::string ResultArg;
};

// Statistics of the last built movie, as the side panel shows them.
struct TMovieInfo {
    std::string FrameCountText;
    std::string PlayTimeText;   // "nn:ss"
    std::string TotalSizeText;  // "###,###,##0.0" + "k"
    std::string TotalRateText;  // + "k/s"
    std::string AudioSizeText;
    std::string AudioRateText;
    std::string VideoSizeText;
    std::string VideoRateText;
    std::string ConnectionText;  // the lowest connection that plays it
    std::string DimensionsText;  // "W x H"
    std::string FrameRateText;   // " fps"
    int MovieWidth = 0;
    int MovieHeight = 0;
    int FrameCount = 0;
    bool Stopped = false;
    int Counter1 = 0;
    int Counter2 = 0;
    int Counter3 = 0;
};

}  // namespace vidlomar
