/*
 * Runs real programs through RunConverterProgram and checks the reported end, exit code and error
 * text. A table of commands covers programs that finish by themselves; a long-running one is ended
 * through the callback, which is asked while the program runs and stops it by returning false.
 */
#include "projectlist/converter_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace vidlomar {
namespace {

using namespace std::chrono_literals;

TEST(ConverterProcessTest, ArgumentsReachTheProgramAsTheyAre) {
    testing::TempFolder folder;
    struct Row {
        std::vector<std::string> arguments;
        int exitCode;
        std::string errorText;
    };
    // The pwd row shows that the second argument is the working folder. A program that does not
    // exist still counts as Exited, with code 127 and no error text.
    const Row rows[] = {
        // No shell reads the file name: its metacharacters stay text.
        {{"/bin/sh", "-c", "printf %s \"$1\" >&2", "sh", "a;b $(touch x) `y` -- *"},
         0,
         "a;b $(touch x) `y` -- *"},
        {{"/bin/sh", "-c", "echo failed >&2; exit 3"}, 3, "failed\n"},
        {{"/bin/sh", "-c", "pwd >&2"}, 0, folder.Path().string() + "\n"},
        {{"/nonexistent/program"}, 127, ""},
    };
    for (const Row& row : rows) {
        const TProcessResult result =
            RunConverterProgram(row.arguments, folder.Path().string(), 60s, [] { return true; });
        EXPECT_EQ(result.end, TProcessEnd::Exited) << row.arguments.back();
        EXPECT_EQ(result.exitCode, row.exitCode) << row.arguments.back();
        EXPECT_EQ(result.errorText, row.errorText) << row.arguments.back();
    }
    // Had a shell expanded $(touch x) in the first row, x would now lie in the working folder.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "x"));
}

TEST(ConverterProcessTest, ACancelStopsTheProgram) {
    testing::TempFolder folder;
    int asked = 0;
    // The callback answers true, true, false, so the count of 3 also shows that it is not asked
    // again after refusing.
    const TProcessResult result =
        RunConverterProgram({"/bin/sh", "-c", "sleep 600 & wait"}, folder.Path().string(), 600s,
                            [&] { return ++asked < 3; });
    EXPECT_EQ(result.end, TProcessEnd::Cancelled);
    EXPECT_EQ(asked, 3);
}

}  // namespace
}  // namespace vidlomar
