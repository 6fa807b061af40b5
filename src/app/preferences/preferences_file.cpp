/*
 * Maps the program options to an INI file and back through one table of keys. Each entry knows its
 * section and name and carries two functions, one that reads a value into the options and one that
 * writes it out. Loading and saving both build this table and run through it, so a key added there
 * takes part in both directions. The entries for the password and the update date call the
 * protector and the date codec passed in by the caller. A file that cannot be read counts as an
 * empty one in both directions.
 */
#include "preferences/preferences_file.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "errors.h"
#include "ini/ini_file.h"
#include "paths/home_folder.h"
#include "preferences/secret_protector.h"

namespace vidlomar {
namespace {

// One key of the file: how it is read into the options and written from them.
struct TPreferenceKey {
    // Section and Key only name the entry; Read and Write carry their own copies of both, so
    // changing these two fields does not redirect an entry.
    const char* Section;
    const char* Key;
    std::function<void(const TIniFile&, TOptions&)> Read;
    std::function<void(const TOptions&, TIniFile&)> Write;
};

// `field` is called with a const TOptions when writing and a mutable one when reading, so it has
// to accept both and return a reference.
template <typename Field>
TPreferenceKey BoolKey(const char* section, const char* key, Field field, bool defaultValue) {
    return {section, key,
            [=](const TIniFile& ini, TOptions& o) {
                field(o) = ini.ReadBool(section, key, defaultValue);
            },
            [=](const TOptions& o, TIniFile& ini) { ini.WriteBool(section, key, field(o)); }};
}

// `zeroMeans` replaces a stored 0, for the speeds where 0 is not a setting.
template <typename Field>
TPreferenceKey IntKey(const char* section, const char* key, Field field, int defaultValue,
                      std::optional<int> zeroMeans = std::nullopt) {
    return {section, key,
            [=](const TIniFile& ini, TOptions& o) {
                int value = ini.ReadInteger(section, key, defaultValue);
                // The default covers a missing key, while `zeroMeans` covers a stored 0, and the
                // two can differ: MouseSpeed becomes 100 when the key is absent but 120 when the
                // file says 0. The replacement is what the next save writes.
                if (value == 0 && zeroMeans)
                    value = *zeroMeans;
                field(o) = value;
            },
            [=](const TOptions& o, TIniFile& ini) { ini.WriteInteger(section, key, field(o)); }};
}

// For the toolbar positions, which are stored as numbers from 0 to 5.
template <typename Field>
TPreferenceKey AlignKey(const char* section, const char* key, Field field, int defaultValue) {
    return {section, key,
            [=](const TIniFile& ini, TOptions& o) {
                const int value = ini.ReadInteger(section, key, defaultValue);
                // The range is checked on the int, before narrowing. Otherwise a stored 257 would
                // wrap to 1 and pass as a valid position; here it gives the default, as -1 or 6
                // does.
                field(o) = static_cast<uint8_t>(value >= 0 && value <= 5 ? value : defaultValue);
            },
            [=](const TOptions& o, TIniFile& ini) { ini.WriteInteger(section, key, field(o)); }};
}

// An empty value in `defaultValue` is an ordinary default; the pointer itself must not be null, as
// it is handed on as text.
template <typename Field>
TPreferenceKey TextKey(const char* section, const char* key, Field field,
                       const char* defaultValue) {
    return {section, key,
            [=](const TIniFile& ini, TOptions& o) {
                field(o) = ini.ReadString(section, key, defaultValue);
            },
            [=](const TOptions& o, TIniFile& ini) { ini.WriteString(section, key, field(o)); }};
}

// Makes an accessor for a member of the options. Because `o` is `auto&`, the same lambda yields a
// writable reference for Read and a const one for Write. `member` may be a nested path such as
// FTP.Server.
#define VIDLOMAR_FIELD(member) \
    [](auto& o) -> auto& {     \
        return o.member;       \
    }

// The entries for lastUpgrade and Password hold references to `secrets` and `dates`, so the
// returned table must not outlive either. The callers use it up within a single loop.
std::vector<TPreferenceKey> PreferenceKeys(TSecretProtector& secrets, const TDateCodec& dates) {
    // The defaults given here are what a missing key yields, because Read overwrites the initial
    // value from TOptions. Keep the two in step: 14803425, for instance, is the 0xE1E1E1 of
    // HighlightFillColor. The Watch entry reads nothing and writes "0" on every save.
    std::vector<TPreferenceKey> keys = {
        AlignKey("Main", "ToolbarAlign", VIDLOMAR_FIELD(ToolbarAlign), 1),
        AlignKey("Main", "AdvancedToolbarAlign", VIDLOMAR_FIELD(AdvancedToolbarAlign), 3),
        BoolKey("Main", "RecordClicks", VIDLOMAR_FIELD(RecordClicks), true),
        BoolKey("Main", "PlayKeyClicks", VIDLOMAR_FIELD(PlayKeyClicks), true),
        BoolKey("Main", "VisualClicks", VIDLOMAR_FIELD(VisualClicks), true),
        BoolKey("Main", "CameraSounds", VIDLOMAR_FIELD(CameraSounds), true),
        BoolKey("Main", "MouseSounds", VIDLOMAR_FIELD(MouseSounds), true),
        BoolKey("Main", "DoubleSize", VIDLOMAR_FIELD(DoubleSize), false),
        BoolKey("Main", "AutoSizeCaptions", VIDLOMAR_FIELD(AutoSizeCaptions), false),
        IntKey("Main", "HighlightFrameWidth", VIDLOMAR_FIELD(HighlightFrameWidth), 2),
        IntKey("Main", "xSize", VIDLOMAR_FIELD(xSize), 640),
        IntKey("Main", "ySize", VIDLOMAR_FIELD(ySize), 480),
        BoolKey("Main", "ResizeRepos", VIDLOMAR_FIELD(ResizeRepos), true),
        BoolKey("Main", "AutoCapture", VIDLOMAR_FIELD(AutoCapture), true),
        BoolKey("Main", "KeystrokeCapture", VIDLOMAR_FIELD(KeystrokeCapture), true),
        BoolKey("Main", "Maximized", VIDLOMAR_FIELD(Maximized), false),
        BoolKey("Main", "DetailView", VIDLOMAR_FIELD(DetailView), false),
        BoolKey("Main", "AdvancedToolbar", VIDLOMAR_FIELD(AdvancedToolbar), true),
        IntKey("Main", "HighlightColor", VIDLOMAR_FIELD(HighlightColor), 0x00FF80),
        IntKey("Main", "HighlightFill", VIDLOMAR_FIELD(HighlightFill), 50),
        IntKey("Main", "HighlightFillColor", VIDLOMAR_FIELD(HighlightFillColor), 14803425),
        BoolKey("Main", "HideCapture", VIDLOMAR_FIELD(HideCapture), false),
        TextKey("Main", "plugins", VIDLOMAR_FIELD(plugins), ""),
        {"Main", "lastUpgrade",
         [&dates](const TIniFile& ini, TOptions& o) {
             // Both a missing key and a text the codec rejects end as 0, the same value a new
             // TOptions has.
             const auto text = ini.Read("Main", "lastUpgrade");
             o.lastUpgrade = text ? dates.Parse(*text).value_or(0) : 0;
         },
         [&dates](const TOptions& o, TIniFile& ini) {
             ini.WriteString("Main", "lastUpgrade", dates.Format(o.lastUpgrade));
         }},
        TextKey("Main", "BackupDir", VIDLOMAR_FIELD(BackupDir), ""),
        TextKey("Main", "ProductWebSite", VIDLOMAR_FIELD(ProductWebSite), ""),
        {"Main", "Watch", [](const TIniFile&, TOptions&) {},
         [](const TOptions&, TIniFile& ini) { ini.WriteString("Main", "Watch", "0"); }},
        IntKey("Movie", "CaptionSpeed", VIDLOMAR_FIELD(MovieDefaults.CaptionSpeed), 50, 50),
        IntKey("Movie", "MouseSpeed", VIDLOMAR_FIELD(MovieDefaults.MouseSpeed), 100, 120),
        TextKey("Movie", "FontName", VIDLOMAR_FIELD(MovieDefaults.FontName), "Arial"),
        IntKey("Movie", "FontSize", VIDLOMAR_FIELD(MovieDefaults.FontSize), 8),
        TextKey("Movie", "CaptionStyle", VIDLOMAR_FIELD(MovieDefaults.CaptionStyle), "Callout"),
        BoolKey("Export", "FullScreen", VIDLOMAR_FIELD(ExportFullScreen), false),
        BoolKey("Export", "PocketPC", VIDLOMAR_FIELD(ExportPocketPC), false),
        BoolKey("Export", "HTML", VIDLOMAR_FIELD(ExportHTML), true),
        BoolKey("Export", "AndView", VIDLOMAR_FIELD(ExportAndView), false),
        TextKey("Export", "Directory", VIDLOMAR_FIELD(ExportDirectory), ""),
        TextKey("FTP", "Server", VIDLOMAR_FIELD(FTP.Server), kPlaceholderFtpServer),
        TextKey("FTP", "Port", VIDLOMAR_FIELD(FTP.Port), "21"),
        TextKey("FTP", "Username", VIDLOMAR_FIELD(FTP.Username), "username"),
        {"FTP", "Password",
         [&secrets](const TIniFile& ini, TOptions& o) {
             // An older file holds the password as it is; it is protected on the next save.
             const std::string stored = ini.ReadString("FTP", "Password", "");
             // An empty entry means no password and is not passed to the protector.
             o.FTP.Password = stored.empty() ? "" : secrets.Unprotect(stored).value_or(stored);
         },
         [&secrets](const TOptions& o, TIniFile& ini) {
             // The same password keeps its stored form, so saving twice gives the same file.
             const std::string old = ini.ReadString("FTP", "Password", "");
             // Clearing the password in the options also clears it in the file, without involving
             // the protector.
             if (o.FTP.Password.empty()) {
                 // Unprotect gives nothing for an old plain password, and nothing compares unequal
                 // to any string, so such an entry is replaced by its protected form here.
                 ini.WriteString("FTP", "Password", "");
             } else if (old.empty() || secrets.Unprotect(old) != o.FTP.Password) {
                 // When Protect cannot do its work it returns an empty text, which then overwrites
                 // whatever the entry held.
                 ini.WriteString("FTP", "Password", secrets.Protect(o.FTP.Password));
             }
         }},
        TextKey("FTP", "Directory", VIDLOMAR_FIELD(FTP.Directory), ""),
        BoolKey("FTP", "RequireTls", VIDLOMAR_FIELD(FTP.RequireTls), false),
    };
    // File1 belongs to RecentProjects[0] and File5 to RecentProjects[4]. The names, the loop bound
    // and the array size in TOptions must change together.
    static const char* const kRecentKeys[] = {"File1", "File2", "File3", "File4", "File5"};
    for (size_t i = 0; i < 5; ++i) {
        // The index is captured by value, since the accessor runs after the loop has ended.
        keys.push_back(TextKey(
            "Recent", kRecentKeys[i], [i](auto& o) -> auto& { return o.RecentProjects[i]; }, ""));
    }
    return keys;
}

#undef VIDLOMAR_FIELD

}  // namespace

// Dates are day counts from 1899-12-30, so 0 is written as "1899-12-30", 2 as "1900-01-01" and
// 36526 as "2000-01-01".
TDateCodec IsoDateCodec() {
    using namespace std::chrono;
    static constexpr sys_days kEpoch = year{1899} / December / 30;
    return {[](TDateTime date) {
                // The cast drops any part of a day, so only the date survives a round trip.
                const sys_days day = kEpoch + days{static_cast<int>(date)};
                const year_month_day ymd{day};
                char text[16];
                std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                              static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
                return std::string(text);
            },
            [](const std::string& text) -> std::optional<TDateTime> {
                int y = 0;
                unsigned m = 0;
                unsigned d = 0;
                char tail = 0;
                // The extra %c detects text after the day: "2024-02-05" fills three fields and is
                // accepted, while "2024-02-05x" fills four and is refused. Leading zeros are not
                // required.
                if (std::sscanf(text.c_str(), "%d-%u-%u%c", &y, &m, &d, &tail) != 3)
                    return std::nullopt;
                const year_month_day ymd{year{y}, month{m}, day{d}};
                // Catches dates that have the right form but do not exist, such as 2024-02-30 or
                // month 13.
                if (!ymd.ok())
                    return std::nullopt;
                return static_cast<TDateTime>((sys_days{ymd} - kEpoch).count());
            }};
}

// No separator is added, so the text from HomeFolder() has to end with one.
std::string PreferencesPath() {
    return HomeFolder() + "reelPrefs.ini";
}

// Only TFileError is absorbed; any other exception reaches the caller.
TOptions LoadPreferences(const std::string& path, TSecretProtector& secrets,
                         const TDateCodec& dates) {
    TIniFile ini;
    try {
        // The assignment happens only if the load succeeds; after a throw `ini` is still empty,
        // and the loop below fills in the defaults.
        ini = LoadIniFile(path);
    } catch (const TFileError&) {
        // Unreadable: every key takes its default.
    }
    TOptions options;
    for (const TPreferenceKey& key : PreferenceKeys(secrets, dates))
        key.Read(ini, options);
    return options;
}

// Starts from the present contents of the file rather than from an empty one. That keeps entries
// the table does not know, and it lets the Password entry compare against the stored form.
void SavePreferences(const std::string& path, const TOptions& options, TSecretProtector& secrets,
                     const TDateCodec& dates) {
    TIniFile ini;
    try {
        ini = LoadIniFile(path);
    } catch (const TFileError&) {
        // Unreadable: write a fresh file in its place.
    }
    for (const TPreferenceKey& key : PreferenceKeys(secrets, dates))
        key.Write(options, ini);
    // The file is written once, after every key has been set in memory. A failure here is not
    // caught.
    SaveIniFile(path, ini);
}

}  // namespace vidlomar
