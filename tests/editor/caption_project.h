#pragma once
// A two-frame project (320 x 240) whose first frame holds the caption kinds
// the caption page edits, written into a home folder with the shipped
// caption styles, and opened into a frames table of its own.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "caption/caption.h"
#include "engine/capture_engine.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "rtf/rich_text.h"
#include "sample_project_writer.h"
#include "support/temp_folder.h"

namespace vidlomar::testing {

inline constexpr int kCaptionFrameWidth = 320;
inline constexpr int kCaptionFrameHeight = 240;

// The canvas names of frame 1's objects.
inline const char* const kWelcome = "Frame1.2";       // a caption, windows1.bmp
inline const char* const kSecond = "Frame1.3";        // a caption, windows4.bmp
inline const char* const kRollover = "Frame1.4";      // a rollover caption, windows2.bmp
inline const char* const kSuccess = "Frame1.5";       // a success caption
inline const char* const kRolloverArea = "Frame1.6";  // the rollover caption's area

inline std::string CaptionBlob(const std::string& text, const std::string& font = "Tahoma",
                               int halfPoints = 20) {
    TTextStyle style;
    style.FontName = font;
    style.SizeHalfPoints = halfPoints;
    TCaption caption;
    caption.RichText = RichTextFromPlain(text, style, TParagraphAlign::Left);
    return caption.SaveToBlob();
}

inline sample::TSampleProject CaptionProject() {
    sample::TSampleProject project;
    project.name = "Captions";
    for (const uint8_t shade : {70, 200}) {
        sample::TSampleFrame frame;
        frame.picture = TBitmap(kCaptionFrameWidth, kCaptionFrameHeight, 24);
        std::fill(frame.picture.Pixels.begin(), frame.picture.Pixels.end(), shade);
        frame.mouseX = 300;
        frame.mouseY = 220;
        project.frames.push_back(std::move(frame));
    }
    const auto caption = [](int type, int left, int top, const char* image, const char* text,
                            int fill) {
        return sample::TSampleObject{.type = type,
                                     .left = left,
                                     .top = top,
                                     .width = 200,
                                     .height = 60,
                                     .endTime = 10,
                                     .timing = 40,
                                     .fillColour = fill,
                                     .image = image,
                                     .description = CaptionBlob(text)};
    };
    const int kCaption = static_cast<int>(TObjectKind::Caption);
    project.frames[0].objects = {
        caption(kCaption, 20, 20, "windows1.bmp", "Welcome", 0),
        caption(kCaption, 20, 120, "windows4.bmp", "Second", 0),
        caption(static_cast<int>(TObjectKind::RolloverCaption), 60, 160, "windows2.bmp", "Tip", 0),
        caption(kCaption, 100, 160, "success1.bmp", "Right", 2),
        {.type = static_cast<int>(TObjectKind::RolloverArea),
         .left = 250,
         .top = 20,
         .width = 40,
         .height = 40,
         .transition = "No Transition",
         .linkTo = 2},
    };
    return project;
}

// The project in a home folder of its own, with the shipped caption styles,
// open in `frames`.
class CaptionProjectFixture {
  public:
    CaptionProjectFixture() {
        home = folder.File("home") + "/";
        projectFile = sample::WriteSampleProject(home, CaptionProject());
        std::filesystem::copy(std::filesystem::path(VIDLOMAR_SHIPPED_BUILD_DIR) / "images",
                              home + "images", std::filesystem::copy_options::recursive);
        ::setenv("VIDLOMAR_HOME", home.c_str(), 1);
        frames.Open();
        engine.Operations().SetFramesTable(&frames);
        if (!engine.ProjectFile().LoadProject(projectFile, frames))
            throw std::runtime_error("the project did not open: " + projectFile);
    }
    ~CaptionProjectFixture() { ::unsetenv("VIDLOMAR_HOME"); }

    std::string ImagesFolder() const { return home + "images/"; }

    TempFolder folder;
    std::string home;
    std::string projectFile;
    TCaptureEngine engine;
    TFrames frames;
};

}  // namespace vidlomar::testing
