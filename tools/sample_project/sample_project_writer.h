#pragma once
// Writes a project into a home folder through the store's own code, as a
// recording would leave it: the project file, the frames table and each
// frame's picture, thumbnail, keystroke records and narration. The sample
// generator, the benchmarks and the builder's tests make their projects with
// it. Plain C++.

#include <optional>
#include <string>
#include <vector>

#include "image/bitmap.h"

namespace vidlomar::sample {

// An object placed on a frame in the editor: a caption, a highlight box, an
// image, a rollover and so on, with the fields of its row.
struct TSampleObject {
    int type = 4;  // TObjectKind
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int startTime = 0;  // timeline steps into the frame
    int endTime = 10;   // tenths of the frame's time
    int timing = 0;     // steps it lingers after its end time
    std::string transition = "Fade In & Out";
    int transparency = 0;
    int fillColour = 0;
    int frameColour = 0;
    int frameWidth = 0;
    std::string image{};        // a caption's style, an image's file name
    std::string description{};  // a caption's rich text (RTF or plain text)
    int textAlign = 0;          // a caption's: 0 left, 1 centre, 2 right
    bool audioPause = false;    // an image's transparent background
    // The picture of an image object, written as a bitmap file under `image`
    // into the project folder.
    std::optional<TBitmap> picture{};
    // The object (by its place in the frame's list) whose UniqueID is this
    // one's Link.
    std::optional<size_t> linkTo{};
    // Click boxes and text entry boxes: the rest of their rows' fields
    // (`transition` holds the URL, `description` the expected answer).
    int action = 0;
    int action2 = 0;
    int urlWin = 0;
    int cursor = 0;
    std::string parameter{};
    std::string url2{};
    int urlWin2 = 0;
    std::string parameter2{};
    int mouseX = 0;
    bool fullColor = false;
    bool straightPath = false;
    bool active = false;
    int sounds = 0;
    double mp3Time = 0;
};

// One recorded frame: the screen when it was captured and what happened on
// it until the next frame.
struct TSampleFrame {
    TBitmap picture{};  // 24-bit; every frame of a project has the same size
    int mouseX = 0;     // pointer position when captured, picture pixels
    int mouseY = 0;
    bool mouseActive = true;
    bool straightPath = false;
    int cursor = 0;  // pointer kind 0..10
    int sounds = 0;  // click into this frame: 0 single, 1 none, 2 double
    int timing = 0;  // percent of the default frame time; 0 the default
    int format = 0;  // 0 palette, 1 JPEG, 2 32-bit
    // The screen after each keystroke typed on this frame, in order; each one
    // that differs from the screen before it (the first from `picture`)
    // becomes a keystroke record of the rows that changed.
    std::vector<TBitmap> keystrokes{};
    // Narration: a WAV file that is encoded to the frame's MP3 clip.
    std::optional<std::string> narrationWav{};
    // In the order of their SubFrameIDs, from 2.
    std::vector<TSampleObject> objects{};
};

struct TSampleProject {
    std::string name = "Sample";  // the project file is Projects/<name>.vqp
    int fps = 10;                 // seconds per frame x 5
    int mouseSpeed = 100;
    bool movieFadeIn = true;
    bool movieFadeOut = true;
    int frameEffect = 0;
    // Exact pictures, which a new recording turns on; the fixtures and
    // benchmarks made before it build as they always did without.
    bool exactPictures = false;
    std::vector<TSampleFrame> frames{};
};

// Writes the project into `homeFolder` (created when missing; the store's
// home folder, $VIDLOMAR_HOME, is pointed there for the call and restored
// after it) and returns the project file's path. A project of the same name is
// replaced, its data folder removed. The same input gives the same files in
// any home folder that holds no other projects: the data folder number and
// the UniqueIDs are drawn from fixed sequences. Not thread-safe (the environment). Throws what the
// store throws: TFileError, TBitmapFormatError for pictures that are not
// 24-bit or not all of one size, TWavFormatError for narration the WAV reader
// refuses, TMp3EncodeError when the encoding fails.
std::string WriteSampleProject(const std::string& homeFolder, const TSampleProject& project);

}  // namespace vidlomar::sample
