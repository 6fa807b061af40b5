#pragma once
// Two or more projects written by the sample writer into one program folder,
// one of them opened in an engine as the main window opens it, for the tests
// that bring one movie into another.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/capture_engine.h"
#include "framefiles/frame_files.h"
#include "frames/frames.h"
#include "image/bitmap.h"
#include "ini/ini_file.h"
#include "sample_project_writer.h"
#include "store/fake_frame_list_view.h"
#include "store/project_home.h"
#include "support/folder_contents.h"

namespace vidlomar::testing {

// A flat picture whose colour tells the frames apart.
inline TBitmap Flat(uint8_t red, uint8_t green, uint8_t blue, int width = 48, int height = 32) {
    TBitmap picture(width, height, 24);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = picture.Row(y);
        for (int x = 0; x < width; ++x) {
            row[x * 3] = blue;
            row[x * 3 + 1] = green;
            row[x * 3 + 2] = red;
        }
    }
    return picture;
}

// `count` frames of `width` x `height`, frame i in shade 20 i.
inline sample::TSampleProject Frames(const std::string& name, int count, int width = 48,
                                     int height = 32) {
    sample::TSampleProject project;
    project.name = name;
    for (int i = 1; i <= count; ++i) {
        const auto shade = static_cast<uint8_t>(20 * i);
        project.frames.push_back(
            {.picture = Flat(shade, 0, 0, width, height), .mouseX = i, .mouseY = 2 * i});
    }
    return project;
}

class AppendFixture : public ::testing::Test {
  protected:
    AppendFixture() { engine.FrameListEvents().AddListener(&list); }
    ~AppendFixture() override { engine.FrameListEvents().RemoveListener(&list); }

    std::string Write(const sample::TSampleProject& project) {
        return sample::WriteSampleProject(home.Path(), project);
    }
    // Opens the project as the open one.
    void Open(const std::string& projectFile) {
        frames.Open();
        engine.Operations().SetFramesTable(&frames);
        ASSERT_TRUE(engine.ProjectFile().LoadProject(projectFile, frames));
    }
    // The data folder of a project file, ending in "/".
    std::string DataFolderOf(const std::string& projectFile) const {
        return home.Path(LoadIniFile(projectFile).ReadString("Project", "Folder", "") + "/");
    }
    std::string OpenFolder() { return engine.Folders().ProjectFolder(); }

    // Every row of the open table in "FrameNumber;SubFrameID" order, each as text.
    std::vector<std::vector<std::string>> Rows() {
        std::vector<std::vector<std::string>> rows;
        frames.SetIndexFieldNames("FrameNumber;SubFrameID");
        for (frames.First(); !frames.Eof(); frames.Next()) {
            std::vector<std::string> row;
            for (int i = 0; i < frames.FieldCount(); ++i)
                row.push_back(frames.Field(i).IsNull() ? "<null>" : frames.Field(i).AsString());
            rows.push_back(std::move(row));
        }
        return rows;
    }
    // Everything that must be as it was after a failed or cancelled import.
    struct TSnapshot {
        std::vector<std::vector<std::string>> rows;
        std::map<std::string, std::string> files;
        int frames = 0;
        int lastFrameId = 0;
        bool operator==(const TSnapshot&) const = default;
    };
    TSnapshot Snapshot() {
        return {Rows(), FilesBelow(home.Path()), engine.Settings().Project().Frames,
                engine.Capture().LastFrameId()};
    }

    ProjectHome home;
    TFrames frames;
    TCaptureEngine engine;
    TFrameFiles frameFiles{engine};
    FakeListView list;
};

}  // namespace vidlomar::testing
