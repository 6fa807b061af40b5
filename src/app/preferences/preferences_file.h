#pragma once
// The preferences file "reelPrefs.ini" in the home folder. Loading never fails:
// a missing, unreadable or garbled file, or a bad value of one key, gives the
// defaults for what could not be read. Saving rewrites every known key and
// keeps the sections and keys it does not know.

#include <functional>
#include <optional>
#include <string>

#include "preferences/options.h"
#include "records.h"

namespace vidlomar {

class TSecretProtector;

// How the date of the last update check is written: the user's short date.
struct TDateCodec {
    std::function<std::string(TDateTime)> Format;
    std::function<std::optional<TDateTime>(const std::string&)> Parse;
};
// "yyyy-mm-dd", for tests and for systems without a locale date.
TDateCodec IsoDateCodec();

// Placeholder server of a new installation.
inline constexpr const char* kPlaceholderFtpServer = "ftp.example.com";

std::string PreferencesPath();  // HomeFolder() + "reelPrefs.ini"

TOptions LoadPreferences(const std::string& path, TSecretProtector& secrets,
                         const TDateCodec& dates);

// Throws TFileError when the file cannot be written; the old file then stays.
void SavePreferences(const std::string& path, const TOptions& options, TSecretProtector& secrets,
                     const TDateCodec& dates);

}  // namespace vidlomar
