#pragma once
// Movies built from projects, as the program builds them: a project is
// written into a home folder of its own through the sample writer and
// BuildMovie compiles it. Shared by the sets that play built movies.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "build_console.h"
#include "caption_renderer.h"
#include "engine/capture_engine.h"
#include "frame_range.h"
#include "framefiles/frame_files.h"
#include "frames/frames.h"
#include "movie_builder.h"
#include "sample_project_writer.h"

namespace vidlomar::player {

inline constexpr int kWidth = 240;
inline constexpr int kHeight = 160;

// A flat picture with a light square in its top-left corner.
inline TBitmap Screen(uint8_t red, uint8_t green, uint8_t blue, int width = kWidth,
                      int height = kHeight) {
    TBitmap picture(width, height, 24);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = picture.Row(y);
        for (int x = 0; x < width; ++x) {
            const bool corner = x < 40 && y < 40;
            row[x * 3] = corner ? 230 : blue;
            row[x * 3 + 1] = corner ? 230 : green;
            row[x * 3 + 2] = corner ? 230 : red;
        }
    }
    return picture;
}

inline void FillRect(TBitmap& picture, int left, int top, int width, int height, uint8_t red,
                     uint8_t green, uint8_t blue) {
    for (int y = top; y < top + height; ++y) {
        uint8_t* row = picture.Row(y);
        for (int x = left; x < left + width; ++x) {
            row[x * 3] = blue;
            row[x * 3 + 1] = green;
            row[x * 3 + 2] = red;
        }
    }
}

// Caption pictures of two halves, yellow left and blue right, with corners of
// 3 x 3 pixels in the magenta key colour.
class TTwoToneCaptions final : public TCaptionRenderer {
  public:
    TRenderedCaption RenderCaption(TCaption& caption) override {
        TRenderedCaption drawn;
        const int width = std::max(caption.WidthPx, 8);
        const int height = std::max(caption.HeightPx, 8);
        drawn.Bitmap = TBitmap(width, height, 32);
        for (int y = 0; y < height; ++y) {
            uint8_t* row = drawn.Bitmap.Row(y);
            for (int x = 0; x < width; ++x) {
                const bool corner = (x < 3 || x >= width - 3) && (y < 3 || y >= height - 3);
                const bool left = x < width / 2;
                row[x * 4] = corner ? 255 : left ? 120 : 200;
                row[x * 4 + 1] = corner ? 0 : left ? 230 : 90;
                row[x * 4 + 2] = corner ? 255 : left ? 250 : 40;
            }
        }
        drawn.TransparentColor = 0xFF00FF;
        return drawn;
    }
    std::vector<std::string> TakeStyleProblems() override { return {}; }
};

// Builds the project file `projectFile` of the home folder `home` into
// `movie` in `folder`, with the visual clicks in `clickColor` when it is not
// negative.
inline void BuildProjectFile(const std::filesystem::path& folder, const std::string& home,
                             const std::string& projectFile, int clickColor, const char* movie,
                             TCaptionRenderer* captions = nullptr,
                             TFrameRange range = TFrameRange::WholeMovie()) {
    setenv("VIDLOMAR_HOME", home.c_str(), 1);
    TFrames frames;
    frames.Open();
    TCaptureEngine engine;
    engine.Operations().SetFramesTable(&frames);
    TFrameFiles frameFiles(engine);
    if (!engine.ProjectFile().LoadProject(projectFile, frames))
        throw std::runtime_error("the project did not open: " + projectFile);
    if (clickColor >= 0)
        engine.Settings().Project().ClickColor = clickColor;

    TMovieBuildState state;
    std::vector<TBandwidthRow> bandwidth;
    TConsoleBuildHost host;
    TStderrProgress progress;
    TBuildEnvironment environment{.engine = engine,
                                  .frames = frames,
                                  .frameFiles = frameFiles,
                                  .menu = {.reuseCachedScreens = false},
                                  .state = state,
                                  .bandwidth = bandwidth,
                                  .host = host,
                                  .progress = progress,
                                  .captionRenderer = captions};
    const std::string out = (folder / movie).string();
    if (!BuildMovie(environment, out, range, BuildTarget::WebExport))
        throw std::runtime_error(std::string("the build failed: ") + movie);
}

// The home folder a project of this name is written into.
inline std::string ProjectHome(const std::filesystem::path& folder,
                               const sample::TSampleProject& project) {
    return (folder / (project.name + "-home")).string() + "/";
}

// Writes the project into its own home folder and builds it into `movie`.
inline void Build(const std::filesystem::path& folder, const sample::TSampleProject& project,
                  int clickColor, const char* movie, TCaptionRenderer* captions = nullptr) {
    const std::string home = ProjectHome(folder, project);
    std::filesystem::remove_all(home);
    const std::string projectFile = sample::WriteSampleProject(home, project);
    BuildProjectFile(folder, home, projectFile, clickColor, movie, captions);
}

}  // namespace vidlomar::player
