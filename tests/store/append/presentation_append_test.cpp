/*
 * Checks that a PDF's pages can be converted and appended to the open movie as frames.
 * TPresentationAppend first converts the document, then hands out an import through Append(),
 * which is staged and committed like that of another movie. The blocks around it matter: its
 * destructor has to run before the tests check that the conversion left nothing behind.
 */
#include "append/presentation_append.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "framefiles/frame_files.h"
#include "projectlist/converter_tools.h"
#include "store/append/append_fixture.h"
#include "support/pdf_fixture.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;
using testing::AppendFixture;
using testing::Frames;
using testing::MakePdf;

class PresentationAppendTest : public AppendFixture {
  protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        // A skip in SetUp keeps the test body from running. PATH may be unset, and a null pointer
        // must not become a string.
        if (FindProgram("pdftoppm", path ? path : "").empty())
            GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
        // 60 x 40 has the same 3:2 shape as the 300 x 200 pages.
        Open(Write(Frames("Open", 2, 60, 40)));
        pdf_ = home.Path("slides.pdf");
        std::ofstream(pdf_, std::ios::binary)
            << MakePdf({{300, 200, "1 0 0"}, {300, 200, "0 0 1"}});
    }
    // The colour (blue, green, red) in the middle of frame `frameNumber`'s picture.
    std::array<int, 3> Middle(int frameNumber) {
        TBitmap picture;
        frameFiles.LoadFramePicture(frameNumber, picture);
        // Three bytes per pixel: for 60 x 40 this is row 20, byte 90.
        const uint8_t* pixel = picture.Row(picture.Height / 2) + (picture.Width / 2) * 3;
        return {pixel[0], pixel[1], pixel[2]};
    }
    std::string pdf_;
};

TEST_F(PresentationAppendTest, TwoPagesBecomeTwoFramesAfterTheLastAndTheConversionGoes) {
    const auto projectsBefore = testing::EntriesBelow(home.Path("Projects"));
    {
        TPresentationAppend append(engine, pdf_, 800, 600);
        ASSERT_TRUE(append.Convert({}));
        EXPECT_EQ(append.PageCount(), 2);
        ASSERT_TRUE(append.Append().Stage());
        // Must reach the same import that was staged by the call above.
        EXPECT_EQ(append.Append().Commit().framesAppended, 2);
    }
    EXPECT_EQ(engine.Settings().Project().Frames, 4);
    EXPECT_EQ(frameFiles.FramePictureSize(3)->Width, 60) << "the open movie's size";
    EXPECT_EQ(frameFiles.FramePictureSize(4)->Height, 40);
    const auto red = Middle(3);
    const auto blue = Middle(4);
    // Limits instead of exact values leave room for rendering and scaling.
    EXPECT_GT(red[2], 200);
    EXPECT_LT(red[0], 60);
    EXPECT_GT(blue[0], 200);
    EXPECT_LT(blue[2], 60);
    EXPECT_EQ(testing::EntriesBelow(home.Path("Projects")), projectsBefore);
}

TEST_F(PresentationAppendTest, ACancelWhileConvertingOrAppendingLeavesNothing) {
    const TSnapshot before = Snapshot();
    {
        TPresentationAppend append(engine, pdf_, 800, 600);
        TImportOptions options;
        options.progress = [](const TImportProgress& step) {
            // Goes on until the Frames stage reports its first finished step, then cancels.
            return step.stage != TImportStage::Frames || step.done < 1;
        };
        EXPECT_FALSE(append.Convert(options));
    }
    EXPECT_EQ(Snapshot(), before);
    {
        TPresentationAppend append(engine, pdf_, 800, 600);
        ASSERT_TRUE(append.Convert({}));
        // Here the conversion is complete and the append stops at its first step.
        EXPECT_FALSE(append.Append().Stage([](int, int) { return false; }));
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(PresentationAppendTest, ADocumentThatIsNoPdfIsReportedAndChangesNothing) {
    std::ofstream(pdf_, std::ios::binary | std::ios::trunc) << "%PDF-1.4 this is not one";
    // Taken after the document is overwritten, since it lies in the home folder too.
    const TSnapshot before = Snapshot();
    {
        TPresentationAppend append(engine, pdf_, 800, 600);
        EXPECT_THROW(append.Convert({}), TImportError);
    }
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace vidlomar
