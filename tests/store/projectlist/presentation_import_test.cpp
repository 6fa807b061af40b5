/*
 * Imports documents with the real conversion tools and checks the project that results.
 * ImportPresentation has three outcomes here: a project, an empty optional after a cancel, and a
 * TImportError. Successful imports are loaded again through a capture engine, so files and frames
 * table are tested together with the code that reads them. Failed and cancelled imports are judged
 * by comparing the entries of the program folder before and after.
 */
#include "projectlist/presentation_import.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/capture_engine.h"
#include "framefiles/frame_files.h"
#include "frames/frames.h"
#include "projectlist/converter_tools.h"
#include "store/project_home.h"
#include "support/folder_contents.h"
#include "support/pdf_fixture.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;
using testing::MakePdf;
using testing::ProjectHome;
using testing::TPage;

// An unset PATH is treated as an empty one, because a std::string cannot be made from a null
// pointer.
bool HasProgram(const std::string& program) {
    const char* path = std::getenv("PATH");
    return !FindProgram(program, path ? path : "").empty();
}

// The colours stand in the order in which the picture stores its bytes: blue, green, red.
struct TPixel {
    int x;
    int y;
    uint8_t blue, green, red;
};

class PresentationImportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the tests of this fixture may
        // take pdftoppm for granted.
        if (!HasProgram("pdftoppm"))
            GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    }
    // The documents lie outside the program folder, as a user's would.
    std::string Document(const std::string& name, const std::string& bytes) {
        const std::string path = documents.File(name);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }
    // The entries of the program folder: a failed import must add none.
    std::vector<std::string> HomeEntries() { return testing::EntriesBelow(home.Path()); }

    testing::TempFolder documents;
    ProjectHome home;
};

TEST_F(PresentationImportTest, EveryPageBecomesAFrameFittedOnWhite) {
    // A wide page and a square one into 160 x 120: bars above and below the
    // first, left and right of the second.
    const std::string pdf =
        Document("Quarter Results.pdf", MakePdf({{200, 100, "1 0 0"}, {100, 100, "0 0 1"}}));
    std::vector<TImportProgress> seen;
    TImportOptions options;
    // Returning true lets the import go on. Reports of other stages are left out, so that the last
    // one kept can be compared with the page count.
    options.progress = [&](const TImportProgress& progress) {
        if (progress.stage == TImportStage::Frames)
            seen.push_back(progress);
        return true;
    };
    const std::optional<TImportedProject> imported = ImportPresentation(pdf, 160, 120, options);
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->name, "Quarter Results");
    EXPECT_EQ(imported->frames, 2);
    EXPECT_EQ(imported->projectFile, home.Path("Projects/Quarter Results.vqp"));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().done, 2);
    EXPECT_EQ(seen.back().total, 2);

    // The table is declared before the engine that is given its address, so it is destroyed after
    // the engine. SetFramesTable comes before LoadProject, which fills the same table.
    TFrames table;
    TCaptureEngine engine;
    engine.Operations().SetFramesTable(&table);
    TFrameFiles files(engine);
    ASSERT_TRUE(engine.ProjectFile().LoadProject(imported->projectFile, table));
    ASSERT_EQ(engine.Settings().Project().Frames, 2);
    EXPECT_EQ(engine.Settings().Project().Name, "Quarter Results");

    // The 200 x 100 page scaled by 0.8 is 160 x 80 and covers rows 20 to 99, so y = 5 and y = 114
    // are white while x = 3 is still red. The 100 x 100 page scaled by 1.2 is 120 x 120 and covers
    // columns 20 to 139, so x = 5 and x = 154 are white while y = 3 is still blue.
    const std::vector<std::vector<TPixel>> expected = {
        {{80, 60, 0, 0, 255}, {80, 5, 255, 255, 255}, {80, 114, 255, 255, 255}, {3, 60, 0, 0, 255}},
        {{80, 60, 255, 0, 0}, {5, 60, 255, 255, 255}, {154, 60, 255, 255, 255}, {80, 3, 255, 0, 0}},
    };
    for (int n = 1; n <= 2; ++n) {
        TBitmap picture;
        files.LoadFramePicture(n, picture);
        ASSERT_EQ(picture.Width, 160) << "frame " << n;
        ASSERT_EQ(picture.Height, 120) << "frame " << n;
        const int bytes = picture.BytesPerPixel();
        // Frames are numbered from 1, the expected rows from 0.
        for (const TPixel& pixel : expected[static_cast<size_t>(n - 1)]) {
            // The offset uses the picture's own pixel size, so the check holds whether or not a
            // pixel has a fourth byte.
            const uint8_t* p = picture.Row(pixel.y) + pixel.x * bytes;
            EXPECT_NEAR(p[0], pixel.blue, 3)
                << "frame " << n << " at " << pixel.x << "," << pixel.y;
            EXPECT_NEAR(p[1], pixel.green, 3)
                << "frame " << n << " at " << pixel.x << "," << pixel.y;
            EXPECT_NEAR(p[2], pixel.red, 3) << "frame " << n << " at " << pixel.x << "," << pixel.y;
        }
        EXPECT_TRUE(fs::exists(files.ThumbnailPath(n))) << "frame " << n;
    }
}

TEST_F(PresentationImportTest, ATakenNameGetsANumber) {
    // The capital extension is accepted and dropped, and the inner point is removed, which gives
    // "deckv2". The second and third imports find that name taken and count on from (2).
    const std::string pdf = Document("deck.v2.PDF", MakePdf({{100, 100, "0 1 0"}}));
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i)
        names.push_back(ImportPresentation(pdf, 64, 48)->name);
    EXPECT_EQ(names, (std::vector<std::string>{"deckv2", "deckv2 (2)", "deckv2 (3)"}));
}

TEST_F(PresentationImportTest, ADamagedPdfIsAnErrorAndLeavesNothing) {
    // The folder is made before the snapshot, so that its creation by the import would not show up
    // as a difference.
    home.MakeFolder("Projects");
    const std::vector<std::string> before = HomeEntries();
    std::string broken = MakePdf({{100, 100, "1 0 0"}});
    broken.resize(broken.size() / 2);  // the cross reference table and trailer are gone
    broken += "garbage";
    const std::string pdf = Document("broken.pdf", broken);
    try {
        ImportPresentation(pdf, 64, 48);
        // Reached only if nothing was thrown. An exception of another type is not caught below and
        // fails the test as well.
        ADD_FAILURE() << "a damaged PDF was imported";
    } catch (const TImportError& error) {
        // The message quotes the bare file name, while SourcePath() gives the full path that was
        // passed in.
        EXPECT_NE(std::string(error.what()).find("\"broken.pdf\" cannot be read"),
                  std::string::npos)
            << error.what();
        EXPECT_EQ(error.SourcePath(), pdf);
    }
    EXPECT_EQ(HomeEntries(), before);
}

TEST_F(PresentationImportTest, ACancelLeavesNothing) {
    home.MakeFolder("Projects");
    const std::vector<std::string> before = HomeEntries();
    const std::string pdf =
        Document("three.pdf", MakePdf({{50, 50, "1 0 0"}, {50, 50, "0 1 0"}, {50, 50, "0 0 1"}}));
    TImportOptions options;
    // Refuses at the report of the second of three pages, when frames have already been made and
    // there is something to clear away.
    options.progress = [](const TImportProgress& progress) {
        return !(progress.stage == TImportStage::Frames && progress.done == 2);
    };
    // A cancel is no error: the call returns an empty optional and does not throw.
    EXPECT_FALSE(ImportPresentation(pdf, 64, 48, options));
    EXPECT_EQ(HomeEntries(), before);
}

// A plain TEST, not one of the fixture: the fixture skips where pdftoppm is missing, and this test
// must run there too.
TEST(PresentationImportTools, AMissingToolIsNamedWithItsPackage) {
    testing::TempFolder empty;
    ProjectHome home;
    const std::string pdf = empty.File("slides.pdf");
    std::FILE* file = std::fopen(pdf.c_str(), "wb");
    std::fputs("%PDF-1.4\n", file);
    std::fclose(file);
    TImportOptions options;
    options.searchPath = empty.File("bin");  // holds no programs
    struct Row {
        std::string document;
        std::string message;
    };
    // A PDF needs pdftoppm alone. Another document is turned into a PDF by soffice first, so both
    // tools are named, in that order.
    const Row rows[] = {
        {pdf,
         "Unable to load the presentation converter: pdftoppm (package poppler-utils) is not "
         "installed."},
        {empty.File("slides.odp"),
         "Unable to load the presentation converter: soffice (package libreoffice-impress), "
         "pdftoppm (package poppler-utils) are not installed."},
    };
    // Creates the second document as an empty file, so that the missing tools and not a missing
    // document are what the error is about.
    std::fclose(std::fopen(rows[1].document.c_str(), "wb"));
    for (const Row& row : rows) {
        try {
            ImportPresentation(row.document, 64, 48, options);
            ADD_FAILURE() << row.document << " was imported without the tools";
        } catch (const TImportError& error) {
            EXPECT_EQ(error.what(), row.message);
        }
    }
    // The test made no Projects folder, so its presence would mean that the import had begun to
    // write before it found the tools missing.
    EXPECT_FALSE(home.Exists("Projects"));
}

TEST_F(PresentationImportTest, ADocumentGoesThroughLibreOfficeFirst) {
    // Either program name will do. SetUp has already seen to pdftoppm, which this import needs as
    // well.
    if (!HasProgram("soffice") && !HasProgram("libreoffice"))
        GTEST_SKIP() << "LibreOffice is not installed";
    // Any document LibreOffice opens will do; plain text needs no hand-made format.
    const std::string text = Document("notes.txt", "Vidlomar import\n");
    const std::optional<TImportedProject> imported = ImportPresentation(text, 320, 240);
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->name, "notes");
    // How many pages the text fills is left to LibreOffice, so only a lower limit is checked.
    EXPECT_GE(imported->frames, 1);
    TFrames table;
    TCaptureEngine engine;
    engine.Operations().SetFramesTable(&table);
    TFrameFiles files(engine);
    ASSERT_TRUE(engine.ProjectFile().LoadProject(imported->projectFile, table));
    TBitmap picture;
    files.LoadFramePicture(1, picture);
    EXPECT_EQ(picture.Width, 320);
    EXPECT_EQ(picture.Height, 240);
}

TEST(ImportedProjectNameTest, TheDocumentNameWithoutWhatANameMayNotHold) {
    // Only the last extension is cut off, and further points are removed as invalid: "v1.2
    // final.odp" gives "v12 final". In the last row the quotes and the star go and a lone space is
    // left, so the name falls back to "Presentation".
    const std::pair<std::string, std::string> rows[] = {
        {"/a/Sales Q3.pptx", "Sales Q3"},
        {"/a/v1.2 final.odp", "v12 final"},
        {"/a/what?.pdf", "what"},
        {"/a/ \"*\".pdf", "Presentation"},
    };
    for (const auto& [path, name] : rows)
        EXPECT_EQ(ImportedProjectName(path), name) << path;
}

}  // namespace
}  // namespace vidlomar
