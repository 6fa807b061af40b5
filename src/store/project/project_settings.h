#pragma once
// The settings of the open project: one field per key of the project file
// (".vqp"). The values here are those the program starts with; a key missing
// from a file takes the default of the key table (project_keys.cpp), and a new
// recording keeps some of the values of the project open before it.
// Colours are 0x00BBGGRR.

#include <string>

namespace vidlomar {

struct TProjectSettings {
    // [Main]
    int Frames = 0;  // the number of frames
    // [Project]
    std::string Name;
    std::string Folder;  // the data folder's name, inside the program folder
    std::string Description;
    // [Info]
    std::string Author;
    std::string Copyright;
    std::string Email;
    std::string Company;
    std::string Website;
    // [Captions]
    int Indent = 0;
    std::string Font;
    int FontSize = 0;
    // A colour name ("clBlack") or "$" + hexadecimal BBGGRR; read it through
    // TEngineSettings::FontColorName, which fills in "clBlack" when empty.
    std::string FontColor;
    std::string Background;  // full path of the background picture; the file keeps its name
    // [Project]
    bool MovieFadeIn = true;
    bool MovieFadeOut = true;
    bool DisplayScore = true;
    bool LoadingScreen = false;
    bool CloseBrowser = false;
    bool LoopMovie = false;
    int BackColor = 0xFFFFFF;
    int ProjectBuildNumber = 0;
    std::string LastExport;  // key "Last Export"
    int JpegQuality = 75;
    int ClickColor = 0xFFFFFF;
    bool ShowMouse = true;
    int FPS = 10;  // seconds per frame x 5
    int KeySpeed = 0;
    std::string Preloader;  // a file name in the "Preloaders" folder
    bool GoToURL = false;
    std::string EndURL;
    std::string ExportFileName;
    int MouseSpeed = 0;
    int CaptionSpeed = 0;
    int AntialiasText = 0;
    bool StopButtons = false;
    bool ShowProgressBar = false;
    int Playbackcontrolpos = 0;
    std::string Playbackstyle;
    int FrameEffect = 0;
    std::string Info;  // lines separated by CR
    int Version = 0;   // the format generation, kVersion... below
    bool BackedUp = false;
    // Frame pictures shown exactly, each region with colour tables of its
    // own; off for projects without the key, so that they build as before.
    bool ExactPictures = false;
    // [Scorm], the SCORM package's options; a project without them takes
    // these.
    int ScormPassMark = 80;  // percent of the questions, 0..100
    bool ScormCompletedAtEnd = true;

    friend bool operator==(const TProjectSettings&, const TProjectSettings&) = default;
};

// Values of the "Version" key, the format generation of a project.
inline constexpr int kVersionFrameNumberAudio = 1;     // frame audio named by frame number
inline constexpr int kVersionCaptionsInFrameRows = 2;  // and lower: captions inside frame rows
inline constexpr int kVersionConverted = 3;            // converted, or written by an older program
inline constexpr int kVersionRecorded = 4;             // recorded by this program

}  // namespace vidlomar
