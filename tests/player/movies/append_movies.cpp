// Movies of projects that took in another movie's frames, another movie's
// objects or a PDF's pages, built as the export builds them: the appended
// frames must show after the original ones, the imported objects on their
// frames. The sample is appended to a copy of itself (frames 8 to 12 are
// built: the last original frame, then the first appended ones, with
// pictures of frames 8 and 9 beside the movie to compare); flat projects of
// another size take another movie's frames, its highlight box and a
// two-page PDF made here.

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "append/movie_append.h"
#include "append/presentation_append.h"
#include "frame_range.h"
#include "frames/frame_codes.h"
#include "frames/transitions.h"
#include "project_kit.h"
#include "support/pdf_fixture.h"

namespace vidlomar::player {
namespace {

namespace fs = std::filesystem;

// A project opened from its file, as the main window holds it.
struct TOpen {
    TOpen(const std::string& home, const std::string& projectFile) : projectFile(projectFile) {
        setenv("VIDLOMAR_HOME", home.c_str(), 1);
        frames.Open();
        engine.Operations().SetFramesTable(&frames);
        if (!engine.ProjectFile().LoadProject(projectFile, frames))
            throw std::runtime_error("the project did not open: " + projectFile);
    }
    void Bring(const std::string& other, TMovieImportKind kind) {
        TMovieImport import(engine, other, kind);
        if (!import.Stage())
            throw std::runtime_error("stopped");
        import.Commit();
    }
    void Save() { engine.ProjectFile().SaveProject(projectFile, frames); }

    std::string projectFile;
    TFrames frames;
    TCaptureEngine engine;
    TFrameFiles frameFiles{engine};
};

sample::TSampleProject Flats(const std::string& name,
                             std::initializer_list<std::array<uint8_t, 3>> colours) {
    sample::TSampleProject project;
    project.name = name;
    project.movieFadeIn = false;
    project.movieFadeOut = false;
    for (const auto& [red, green, blue] : colours) {
        TBitmap screen = Screen(red, green, blue);
        FillRect(screen, 0, 0, kWidth, kHeight, red, green, blue);
        project.frames.push_back(
            {.picture = std::move(screen), .mouseX = 230, .mouseY = 150, .mouseActive = false});
    }
    return project;
}

void SavePicture(TOpen& open, int frameNumber, const fs::path& file) {
    TBitmap picture;
    open.frameFiles.LoadFramePicture(frameNumber, picture);
    QImage image(picture.Width, picture.Height, QImage::Format_RGB888);
    for (int y = 0; y < picture.Height; ++y) {
        const uint8_t* row = picture.Row(y);
        uchar* out = image.scanLine(y);
        for (int x = 0; x < picture.Width; ++x) {
            out[x * 3] = row[x * 3 + 2];
            out[x * 3 + 1] = row[x * 3 + 1];
            out[x * 3 + 2] = row[x * 3];
        }
    }
    if (!image.save(QString::fromStdString(file.string())))
        throw std::runtime_error("cannot write " + file.string());
}

}  // namespace
}  // namespace vidlomar::player

int main(int argc, char** argv) {
    using namespace vidlomar;
    using namespace vidlomar::player;
    if (argc != 2)
        return 2;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    try {
        // Red and green, then the other movie's blue and yellow: same size,
        // not the sample's.
        const std::string home = (folder / "colours-home").string() + "/";
        fs::remove_all(home);
        const std::string colours =
            sample::WriteSampleProject(home, Flats("Colours", {{{200, 30, 30}}, {{30, 200, 30}}}));
        sample::TSampleProject moreProject = Flats("More", {{{30, 30, 200}}, {{220, 220, 40}}});
        // A green box on the other movie's first frame, imported onto red.
        moreProject.frames[0].objects = {{.type = static_cast<int>(TObjectKind::HighlightBox),
                                          .left = 20,
                                          .top = 20,
                                          .width = 60,
                                          .height = 40,
                                          .endTime = 10,
                                          .timing = -1,
                                          .transition = std::string(kNoTransitionName),
                                          .transparency = 0,
                                          .fillColour = 0x00C000,
                                          .frameColour = 0x00C000,
                                          .frameWidth = 1}};
        const std::string more = sample::WriteSampleProject(home, moreProject);
        {
            TOpen open(home, colours);
            open.Bring(more, TMovieImportKind::AppendFrames);
            open.Save();
        }
        BuildProjectFile(folder, home, colours, -1, "appended_colours.swf");
        {
            TOpen open(home, colours);
            open.Bring(more, TMovieImportKind::ImportObjects);
            const std::string pdf = (folder / "two_pages.pdf").string();
            std::ofstream(pdf, std::ios::binary)
                << testing::MakePdf({{300, 200, "1 0 1"}, {300, 200, "0 1 1"}});
            TPresentationAppend pages(open.engine, pdf, kWidth, kHeight);
            if (!pages.Convert({}) || !pages.Append().Stage())
                return 1;
            pages.Append().Commit();
            open.Save();
        }
        BuildProjectFile(folder, home, colours, -1, "imported_and_pdf.swf");

        // The sample and a copy of it, with the same UniqueIDs.
        const std::string sampleHome = (folder / "sample-home").string() + "/";
        fs::remove_all(sampleHome);
        for (const char* name : {"Sample", "Copy"}) {
            const std::string command = std::string(VIDLOMAR_MAKE_SAMPLE) + " --home " +
                                        sampleHome + " --name " + name + " > /dev/null 2>&1";
            if (std::system(command.c_str()) != 0)
                return 1;
        }
        const std::string sampleFile = sampleHome + "Projects/Sample.vqp";
        {
            TOpen open(sampleHome, sampleFile);
            open.Bring(sampleHome + "Projects/Copy.vqp", TMovieImportKind::AppendFrames);
            if (open.engine.Settings().Project().Frames != 16)
                return 1;
            open.Save();
            SavePicture(open, 8, folder / "sample_frame8.png");
            SavePicture(open, 9, folder / "sample_frame9.png");
        }
        BuildProjectFile(folder, sampleHome, sampleFile, -1, "sample_appended.swf", nullptr,
                         TFrameRange::FiveFrom(8));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "append movies: %s\n", error.what());
        return 1;
    }
    return 0;
}
