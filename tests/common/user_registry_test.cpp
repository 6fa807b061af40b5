/*
 * Checks a settings store kept in a file: values written through one object are there for the next
 * one opened on the same path, and a failed write still leaves the value readable in memory.
 */
#include "settings/user_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace vidlomar {
namespace {

class UserRegistryTest : public ::testing::Test {
  protected:
    const testing::TempFolder folder;
    // Initialised from folder, so it has to be declared after it.
    const std::filesystem::path& dir = folder.Path();
};

TEST_F(UserRegistryTest, ValuesPersistAndMissingOnesTakeTheirDefaults) {
    const std::string path = (dir / "Qomva" / "Vidlomar.conf").string();
    {
        // The inner block ends this object before the file is opened again, so the values below
        // can only come from disk.
        TUserRegistry registry(path);
        EXPECT_TRUE(registry.CompleteRebuild());  // missing: rebuild everything
        EXPECT_EQ(registry.ReadInteger("LastAlignment"), 0);
        EXPECT_TRUE(registry.SetCompleteRebuild(false));
        EXPECT_TRUE(registry.WriteBool("عرض.vqp", true));
        EXPECT_TRUE(registry.WriteInteger("LastAlignment", 2));
    }
    TUserRegistry reread(path);
    EXPECT_FALSE(reread.CompleteRebuild());
    EXPECT_TRUE(reread.ReadBool("عرض.vqp", false));
    EXPECT_EQ(reread.ReadInteger("LastAlignment"), 2);
    EXPECT_TRUE(reread.DeleteValue("عرض.vqp"));
    // A third object reads the file afresh, showing that the deletion was stored and not just
    // remembered by the one that made it.
    EXPECT_FALSE(TUserRegistry(path).ValueExists("عرض.vqp"));
}

TEST_F(UserRegistryTest, AFailedWriteIsReportedOnceAndTheValueKept) {
    std::ofstream(dir / "blocker") << "a file where the folder should be";
    TUserRegistry registry((dir / "blocker" / "Vidlomar.conf").string());
    int reports = 0;
    registry.SetWriteFailureHandler([&](const std::string&) { ++reports; });
    EXPECT_FALSE(registry.WriteString("InstallPath", "/x/"));
    EXPECT_FALSE(registry.WriteString("Version", "1.2.3"));
    // Both writes return false, but the handler is called for the first failure only.
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(registry.ReadString("Version"), "1.2.3");
}

}  // namespace
}  // namespace vidlomar
