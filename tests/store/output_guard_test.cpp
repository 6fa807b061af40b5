#include "project/output_guard.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fs/file_bytes.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

// A project "Fix" in Projects/ with its data folder 12345/, links to both,
// and an output folder beside them.
class OutputGuardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(Path("Projects"));
        std::filesystem::create_directories(Path("12345"));
        std::filesystem::create_directories(Path("out"));
        WriteFileAtomically(Path("Projects/Fix.vqp"), "[Project]\r\n");
        WriteFileAtomically(Path("Projects/Fix.dta"), "");
        WriteFileAtomically(Path("12345/Frame1.vqf"), "");
        std::filesystem::create_symlink(Path("Projects/Fix.vqp"), Path("out/linked.swf"));
        std::filesystem::create_directory_symlink(Path("Projects"), Path("projects-link"));
        std::filesystem::create_directory_symlink(Path("12345"), Path("out/data"));
    }
    std::string Path(const std::string& name) const { return folder.File(name); }
    TProjectFiles Project() const { return {Path("Projects/Fix.vqp"), Path("12345/")}; }

    testing::TempFolder folder;
};

TEST_F(OutputGuardTest, OutputsOverTheProjectOrTheMovieAreRefused) {
    const struct {
        const char* output;
        const char* result;
        bool refused;
    } cases[] = {
        {"Projects/Fix.vqp", "", true},                // the project file
        {"out/swf/../../Projects/Fix.vqp", "", true},  // through a folder that is not there
        {"out/../Projects/./Fix.vqp", "", true},       // through one that is
        {"out/linked.swf", "", true},                  // a link to the project file
        {"projects-link/Fix.vqp", "", true},           // a linked folder
        {"Projects/Fix.dta", "", true},                // the frames table
        {"Projects/Fix.bak", "", true},                // and its backup, not there yet
        {"12345", "", true},                           // the data folder itself
        {"12345/Frame1.vqf", "", true},                // a file of it
        {"12345/new/movie.swf", "", true},             // anything under it
        {"out/data/movie.swf", "", true},              // under a link to it
        {"out/movie.swf", "Projects/Fix.vqp", true},   // a result over the project file
        {"out/movie.swf", "out/movie.swf", true},      // the result over the movie
        {"out/movie.swf", "out/../out/movie.swf", true},
        {"out/movie.swf", "out/r.bin", false},  // a normal export
        {"out/movie.swf", "", false},
        {"Projects/Fix.swf", "Projects/r.bin", false},  // beside the project is fine
        {"123456/movie.swf", "", false},                // a folder that only begins alike
    };
    for (const auto& c : cases) {
        const std::string output = Path(c.output);
        const std::string result = *c.result ? Path(c.result) : std::string();
        bool refused = false;
        try {
            CheckResultBesideMovie(output, result);
            if (!result.empty())
                CheckOutsideProject(result, Project());
            CheckOutsideProject(output, Project());
        } catch (const TOutputPathError& error) {
            refused = true;
            EXPECT_NE(std::string(error.what()).find(error.Path()), std::string::npos);
        }
        EXPECT_EQ(refused, c.refused) << c.output << " " << c.result;
    }
    EXPECT_EQ(ReadFileBytes(Path("Projects/Fix.vqp")), "[Project]\r\n");
}

TEST_F(OutputGuardTest, AProjectNeverSavedGuardsOnlyItsDataFolder) {
    const TProjectFiles unsaved{"", Path("12345/")};
    EXPECT_NO_THROW(CheckOutsideProject(Path("Projects/Fix.vqp"), unsaved));
    EXPECT_THROW(CheckOutsideProject(Path("12345/a.swf"), unsaved), TOutputPathError);
    EXPECT_NO_THROW(CheckOutsideProject(Path("12345/a.swf"), TProjectFiles{}));
}

}  // namespace
}  // namespace vidlomar
