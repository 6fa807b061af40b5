#pragma once
// A small project in a home folder of its own, built into a movie and read
// back tag by tag.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/capture_engine.h"
#include "framefiles/frame_file_names.h"
#include "framefiles/frame_files.h"
#include "framefiles/frame_picture_file.h"
#include "frames/frames.h"
#include "fs/file_bytes.h"
#include "movie_builder.h"
#include "settings/user_registry.h"
#include "store/project_home.h"
#include "swf_reader.h"

namespace vidlomar::testing {

// SWF tag codes the tests look for.
namespace tag {
inline constexpr int kEnd = 0, kShowFrame = 1, kDefineShape = 2, kSetBackgroundColor = 9,
                     kDoAction = 12, kDefineSound = 14, kStartSound = 15, kDefineBitsLossless = 20,
                     kDefineBitsJPEG2 = 21, kPlaceObject2 = 26, kRemoveObject2 = 28,
                     kDefineShape3 = 32, kDefineBitsLossless2 = 36, kFrameLabel = 43;
}

struct Placement {
    bool move = false;
    int depth = 0;
    std::optional<int> character;
    std::optional<std::pair<int, int>> translate;  // twips
    std::optional<int> alphaAdd;
};

// The movie as read back.
struct Movie {
    std::vector<uint8_t> bytes;
    swfdump::TSwfHeader header;
    std::vector<swfdump::TSwfTag> tags;

    int Count(int code) const;
    // Index of the first tag with `code` at or after `from`, or -1.
    int Find(int code, size_t from = 0) const;
    std::vector<Placement> Placements(int depth) const;
    // Depths of RemoveObject2 tags in order.
    std::vector<int> Removals() const;
    std::string StringTag(size_t index) const;
};

Placement ReadPlacement(const swfdump::TSwfTag& tag);
Movie ReadMovie(const std::string& path);

// A screen of random colours from a few hundred, so that a full picture
// costs far more than a small changed region.
TBitmap NoiseScreen(int width, int height, uint32_t seed);
// A copy with a small block of another colour at `x`, `y`.
TBitmap WithBlock(TBitmap screen, int x, int y, uint8_t value);

struct TestFrame {
    TBitmap picture;
    int mouseX = 0;
    int mouseY = 0;
    bool mouseActive = true;
    int sounds = 1;  // no click
    int timing = 0;
    int format = 0;
    bool straightPath = true;
    int cursor = 0;
};

// What the host and the progress hear, in order: "show", "hide",
// "started", "finished" (with " quiet"), "info".
using EventLog = std::vector<std::string>;

class FakeHost : public TBuildHost {
  public:
    explicit FakeHost(EventLog& log) : log_(log) {}
    void BuildStarted(bool quiet) override { log_.push_back(quiet ? "started quiet" : "started"); }
    void BuildFinished(bool quiet) override {
        log_.push_back(quiet ? "finished quiet" : "finished");
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowFrameLimitWarning() override { ++frameLimitWarnings; }
    bool CommandLineRun() const override { return commandLineRun; }
    bool commandLineRun = false;
    void ShowMovieInfo(const std::string& h, const std::string& t) override {
        heading = h;
        info = t;
        log_.push_back("info");
    }
    std::vector<std::string> messages;
    int frameLimitWarnings = 0;
    std::string heading;
    std::string info;

  private:
    EventLog& log_;
};

class FakeProgress : public TFMovieProgress {
  public:
    explicit FakeProgress(EventLog& log) : log_(log) {}
    void Show() override {
        ++shown;
        log_.push_back("show");
    }
    void Hide() override { log_.push_back("hide"); }
    void StepWithStatus(const std::string&) override {
        if (++framesStarted == cancelAtFrame)
            cancelled = true;
    }
    int shown = 0;
    int framesStarted = 0;
    int cancelAtFrame = -1;

  private:
    EventLog& log_;
};

class BuilderTest : public ::testing::Test {
  protected:
    BuilderTest();

    // Frames numbered 1.. with FrameID = number.
    void AddFrames(const std::vector<TestFrame>& testFrames);
    // The same picture for each of `count` frames, pointer at rest, no clicks.
    void AddPlainFrames(int count, int width = 40, int height = 30);
    void CopyProgramSounds();
    std::string FramePath(int frame, std::string_view ext) {
        return FrameFileName(engine.Folders().ProjectFolder(), frame, ext);
    }
    bool Build(TFrameRange range = TFrameRange::WholeMovie(), const std::string& output = "");
    Movie Read() { return ReadMovie(output); }
    // SWF frames of each built frame, from the bandwidth rows.
    int FramesOf(int frame) const;

    ProjectHome home;
    TUserRegistry registry;
    TCaptureEngine engine;
    TFrames frames;
    TFrameFiles files;
    TMovieBuildState state;
    std::vector<TBandwidthRow> bandwidth;
    EventLog events;
    FakeHost host{events};
    FakeProgress progress{events};
    TBuildEnvironment env;
    std::string output;
};

}  // namespace vidlomar::testing
