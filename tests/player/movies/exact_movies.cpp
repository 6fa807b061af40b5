// Exact pictures played by a real player: four screens cut from a real
// recording (Chromium showing a page: an empty form, a menu opened over a
// typed title, the page darkened under a dialog, a typed note), two of at
// most 256 colours and two of more, built with exact pictures as a new
// project is. The screens go beside
// the movie so that the checks compare the stage with them pixel for pixel.
// The pointer is hidden: the screens are compared whole.

#include <QImage>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "movie_kit.h"
#include "project_kit.h"

namespace vidlomar::player {
namespace {

constexpr int kScreens = 4;

TBitmap ReadScreen(const std::filesystem::path& file) {
    const QImage image =
        QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB888);
    if (image.isNull())
        throw std::runtime_error("cannot read " + file.string());
    TBitmap bitmap(image.width(), image.height(), 24);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* from = image.constScanLine(y);
        uint8_t* to = bitmap.Row(y);
        for (int x = 0; x < image.width(); ++x) {
            to[x * 3] = from[x * 3 + 2];
            to[x * 3 + 1] = from[x * 3 + 1];
            to[x * 3 + 2] = from[x * 3];
        }
    }
    return bitmap;
}

void WriteExactScreens(const std::filesystem::path& folder) {
    sample::TSampleProject project;
    project.name = "Exact";
    project.exactPictures = true;
    project.movieFadeIn = false;
    project.movieFadeOut = false;
    project.fps = 15;  // three seconds a screen: time to look at each
    for (int i = 1; i <= kScreens; ++i) {
        const std::string name = "screen_" + std::to_string(i) + ".png";
        const std::filesystem::path source = std::filesystem::path(VIDLOMAR_EXACT_SCREENS) / name;
        sample::TSampleFrame frame;
        frame.picture = ReadScreen(source);
        frame.mouseActive = false;
        project.frames.push_back(std::move(frame));
        std::filesystem::copy_file(source, folder / ("exact_" + name),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    Build(folder, project, -1, "exact_screens.swf");
}

}  // namespace
}  // namespace vidlomar::player

int main(int argc, char** argv) {
    return vidlomar::player::RunMovieProgram(argc, argv, [](const std::filesystem::path& folder) {
        vidlomar::player::WriteExactScreens(folder);
    });
}
