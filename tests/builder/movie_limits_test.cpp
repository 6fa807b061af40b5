// Projects at the edges of what a movie holds: pointer positions far off
// the stage.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "builder_fixture.h"
#include "swf/writer/readback.h"

namespace vidlomar::testing {
namespace {

class MovieLimitsTest : public BuilderTest {
  protected:
    void StartOver() {
        frames.Empty();
        engine.Settings().Project().Frames = 0;
        host.messages.clear();
    }
    // The tags after the four information tags, whose build number and
    // output path differ from build to build.
    std::vector<std::vector<uint8_t>> TagsAfterTheInformation() {
        const Movie movie = Read();
        std::vector<std::vector<uint8_t>> tags;
        for (size_t i = 4; i < movie.tags.size(); ++i) {
            const swfdump::TSwfTag& t = movie.tags[i];
            std::vector<uint8_t> bytes = {static_cast<uint8_t>(t.code)};
            bytes.insert(bytes.end(), t.content.begin(), t.content.end());
            tags.push_back(std::move(bytes));
        }
        return tags;
    }
};

// Pointer positions off the stage are built as the nearest stage pixel: the
// movie is the one of the clamped positions, and the table keeps its values.
TEST_F(MovieLimitsTest, PointerOffTheStageIsBuiltAtTheStageEdge) {
    struct Case {
        int mouseX;
        int mouseY;
        int clampedX;
        int clampedY;
    };
    const Case cases[] = {
        {1000000, 10, 39, 10},
        {53687092, 10, 39, 10},
        {-70000, 2000000, 0, 29},
        {INT_MAX, INT_MIN, 39, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mouseX) + "," + std::to_string(c.mouseY));
        const TBitmap screen = NoiseScreen(40, 30, 1);
        StartOver();
        AddFrames({{.picture = screen, .mouseX = 10, .mouseY = 10},
                   {.picture = screen, .mouseX = c.clampedX, .mouseY = c.clampedY}});
        ASSERT_TRUE(Build());
        const auto expected = TagsAfterTheInformation();

        StartOver();
        AddFrames({{.picture = screen, .mouseX = 10, .mouseY = 10},
                   {.picture = screen, .mouseX = c.mouseX, .mouseY = c.mouseY}});
        ASSERT_TRUE(Build());
        ExpectReadable(output);
        EXPECT_TRUE(TagsAfterTheInformation() == expected);
        ASSERT_TRUE(engine.Operations().LocateFrame(2));
        EXPECT_EQ(frames.Field(TFrameField::MouseX).AsInteger(), c.mouseX);
        EXPECT_EQ(frames.Field(TFrameField::MouseY).AsInteger(), c.mouseY);
    }
}

}  // namespace
}  // namespace vidlomar::testing
