/*
 * Checks how preferences are read from and written to an INI file, using a real file in a
 * temporary folder. The fixture ties one path, one fake protector and one date codec to short Load
 * and Save helpers, so a test can write raw text, load it, save it and look at the stored keys.
 * The protector lives as long as the test, so its counter shows how often a password was sealed
 * over all loads and saves.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "fs/file_bytes.h"
#include "ini/ini_file.h"
#include "preferences/preferences_file.h"
#include "preferences/secret_protector.h"
#include "support/temp_folder.h"

namespace vidlomar {
namespace {

// Marks protected values visibly, so tests can tell them from plain ones.
class FakeProtector : public TSecretProtector {
  public:
    std::string Protect(const std::string& secret) override {
        // The running number makes each sealing of the same secret different: the first gives
        // "sealed:1:x", the next "sealed:2:x". Needless resealing therefore shows up as a changed
        // file.
        return "sealed:" + std::to_string(++seals) + ":" + secret;
    }
    std::optional<std::string> Unprotect(const std::string& stored) override {
        // Matches only at the very start. An empty result tells the caller that the value was not
        // sealed by this protector.
        if (stored.rfind("sealed:", 0) != 0)
            return std::nullopt;
        // Position 7 is just behind "sealed:", so the search finds the colon after the number. In
        // "sealed:1:old-plain" that is position 8, and the rest from 9 is the secret. Colons
        // inside the secret do no harm.
        return stored.substr(stored.find(':', 7) + 1);
    }
    int seals = 0;
};

class PreferencesTest : public ::testing::Test {
  protected:
    TOptions Load() { return LoadPreferences(path, secrets, dates); }
    void Save(const TOptions& options) { SavePreferences(path, options, secrets, dates); }
    void WriteFile(const std::string& text) { WriteFileAtomically(path, text); }

    testing::TempFolder folder;
    // Built from the folder, so it must stay declared after it: members are initialised in order
    // of declaration.
    std::string path = folder.File("reelPrefs.ini");
    FakeProtector secrets;
    TDateCodec dates = IsoDateCodec();
};

TEST_F(PreferencesTest, MissingFileGivesTheDefaults) {
    const TOptions o = Load();
    EXPECT_EQ(o.ToolbarAlign, 1);
    EXPECT_EQ(o.AdvancedToolbarAlign, 3);
    EXPECT_TRUE(o.RecordClicks);
    EXPECT_FALSE(o.DoubleSize);
    EXPECT_EQ(o.xSize, 640);
    EXPECT_EQ(o.ySize, 480);
    EXPECT_EQ(o.HighlightColor, 0x00FF80);
    // 0xE1E1E1 in decimal.
    EXPECT_EQ(o.HighlightFillColor, 14803425);
    EXPECT_EQ(o.lastUpgrade, 0);
    EXPECT_EQ(o.MovieDefaults.MouseSpeed, 100);
    EXPECT_EQ(o.MovieDefaults.CaptionSpeed, 50);
    EXPECT_EQ(o.MovieDefaults.FontName, "Arial");
    EXPECT_EQ(o.MovieDefaults.CaptionStyle, "Callout");
    EXPECT_TRUE(o.ExportHTML);
    EXPECT_EQ(o.FTP.Port, "21");
    EXPECT_EQ(o.FTP.Username, "username");
    EXPECT_EQ(o.FTP.Server, kPlaceholderFtpServer);
    EXPECT_FALSE(o.FTP.RequireTls);
}

TEST_F(PreferencesTest, StoredZeroSpeedsAreReplaced) {
    WriteFile("[Movie]\r\nMouseSpeed=0\r\nCaptionSpeed=0\r\n");
    TOptions o = Load();
    // A stored zero is not treated like a missing key: it becomes 120, whereas a missing
    // MouseSpeed gives 100. For CaptionSpeed both cases end at 50.
    EXPECT_EQ(o.MovieDefaults.MouseSpeed, 120);
    EXPECT_EQ(o.MovieDefaults.CaptionSpeed, 50);
    Save(o);
    EXPECT_EQ(LoadIniFile(path).ReadString("Movie", "MouseSpeed", ""), "120");
}

TEST_F(PreferencesTest, SavingKeepsUnknownKeysAndTwiceGivesTheSameFile) {
    WriteFile("[Main]\r\nxSize=1024\r\nFuture=keep me\r\nWatch=1\r\n[Plugin Data]\r\nA=b\r\n");
    TOptions o = Load();
    EXPECT_EQ(o.xSize, 1024);
    o.FTP.Password = "s3cret";
    o.lastUpgrade = 46000;
    o.RecentProjects = {"one", "two", "", "", ""};
    Save(o);
    const std::string first = ReadFileBytes(path);
    // Loads and saves again without a change. Sealing the password anew would write number 2 in
    // place of 1, so equal bytes also show that the stored seal is kept while the password is the
    // same.
    Save(Load());
    EXPECT_EQ(ReadFileBytes(path), first);

    const TIniFile ini = LoadIniFile(path);
    EXPECT_EQ(ini.ReadString("Main", "Future", ""), "keep me");
    EXPECT_EQ(ini.ReadString("Plugin Data", "A", ""), "b");
    // Watch was 1 in the file and is 0 after saving, so it is not carried over as the unknown keys
    // are.
    EXPECT_EQ(ini.ReadString("Main", "Watch", ""), "0");
    // Day 46000 counted from 30 December 1899, written in ISO form.
    EXPECT_EQ(ini.ReadString("Main", "lastUpgrade", ""), "2025-12-09");
    EXPECT_EQ(ini.ReadString("Recent", "File2", ""), "two");
    EXPECT_EQ(ini.ReadString("Main", "RecordClicks", ""), "1");
    EXPECT_EQ(ini.ReadString("Main", "DoubleSize", ""), "0");
}

TEST_F(PreferencesTest, PasswordIsNeverStoredPlainAndOldPlainValuesRead) {
    WriteFile("[FTP]\r\nPassword=old-plain\r\n");
    TOptions o = Load();
    // Unprotect gives nothing for this value as it has no seal, and loading then takes the stored
    // text itself as the password.
    EXPECT_EQ(o.FTP.Password, "old-plain");
    Save(o);
    const std::string stored = LoadIniFile(path).ReadString("FTP", "Password", "");
    EXPECT_EQ(stored.rfind("sealed:", 0), 0u);
    EXPECT_EQ(Load().FTP.Password, "old-plain");
    // One Save sealed once; the loads before and after it must not seal anything.
    EXPECT_EQ(secrets.seals, 1);
}

TEST_F(PreferencesTest, RequiringTlsIsKeptWithTheOtherFtpSettings) {
    TOptions o = Load();
    o.FTP.RequireTls = true;
    Save(o);
    EXPECT_EQ(LoadIniFile(path).ReadString("FTP", "RequireTls", ""), "1");
    EXPECT_TRUE(Load().FTP.RequireTls);
}

TEST_F(PreferencesTest, GarbledOrUnreadableFilesGiveDefaultsPerKey) {
    std::string garbage =
        "[Main\r\n\x01\x02=\xff\xfe\r\n[Main]\r\nxSize=wide\r\nySize=700\r\nToolbarAlign=99\r\n";
    // Appended as a counted string, because a literal would be cut at its first zero byte.
    garbage += std::string(1000, '\0');
    WriteFile(garbage);
    TOptions o = Load();
    // Each bad key falls back alone: "wide" is no number and 99 is not accepted for the alignment,
    // while the valid 700 between them is kept.
    EXPECT_EQ(o.xSize, 640);
    EXPECT_EQ(o.ySize, 700);
    EXPECT_EQ(o.ToolbarAlign, 1);

    WriteFile("[Main]\r\nlastUpgrade=not a date\r\n");
    EXPECT_EQ(Load().lastUpgrade, 0);

    // A folder where the file should be: unreadable, still the defaults.
    const std::string folderPath = folder.File("asFolder");
    ::mkdir(folderPath.c_str(), 0700);
    // Calls the loader directly, because the fixture's Load is bound to its own path.
    EXPECT_EQ(LoadPreferences(folderPath, secrets, dates).xSize, 640);
}

}  // namespace
}  // namespace vidlomar
