/*
 * Checks how programs are looked up on a colon-separated search path and how missing tools are
 * worded. The path is passed in as text, so the lookup does not depend on what the machine has
 * installed.
 */
#include "projectlist/converter_tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;

TEST(ConverterToolsTest, FindsOnlyExecutableFilesOnTheSearchPath) {
    testing::TempFolder folder;
    fs::create_directories(folder.Path() / "bin");
    fs::create_directories(folder.Path() / "data/pdftoppm");  // a folder of that name
    std::ofstream(folder.File("bin/soffice")) << "#!/bin/sh\n";
    std::ofstream(folder.File("bin/pdftoppm")) << "not executable";
    fs::permissions(folder.File("bin/soffice"), fs::perms::owner_all);

    const std::string bin = folder.File("bin");
    const std::string data = folder.File("data");
    // The missing folder and the empty element between the two colons are passed over, and the
    // search goes on to bin.
    EXPECT_EQ(FindProgram("soffice", "/nowhere::" + bin), bin + "/soffice");
    // In bin the name is a file without execute permission, in data a folder, so neither counts.
    EXPECT_EQ(FindProgram("pdftoppm", bin + ":" + data), "");
    EXPECT_EQ(FindProgram("soffice", ""), "");
}

TEST(ConverterToolsTest, TheMessageNamesEveryMissingToolAndItsPackage) {
    EXPECT_EQ(MissingConverterMessage({}), "");
    // Relies on pdftoppm being second in ConverterTools(). One tool takes "is", two take "are".
    EXPECT_EQ(MissingConverterMessage({ConverterTools()[1]}),
              "Unable to load the presentation converter: pdftoppm (package poppler-utils) is "
              "not installed.");
    EXPECT_EQ(MissingConverterMessage(ConverterTools()),
              "Unable to load the presentation converter: soffice (package libreoffice-impress), "
              "pdftoppm (package poppler-utils) are not installed.");
}

}  // namespace
}  // namespace vidlomar
