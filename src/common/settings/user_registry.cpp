/*
 * Keeps the user's settings in memory with an INI file behind them. Reads are answered from the
 * copy loaded at construction and never go back to the disk. A write changes that copy first and
 * then passes the whole of it to Save, which is why a value that could not be saved can still be
 * read back.
 */
#include "settings/user_registry.h"

#include <filesystem>

#include "errors.h"
#include "paths/home_folder.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {
constexpr std::string_view kSection = "General";
}

TUserRegistry::TUserRegistry(std::string path) : path_(std::move(path)) {
    try {
        ini_ = LoadIniFile(path_, TFileEncoding::Utf8);
    } catch (const TFileError&) {
        // Unreadable: start empty; the first write reports the problem.
    }
}

std::string TUserRegistry::DefaultPath() {
    return UserConfigFolder() + "Vidlomar.conf";
}

std::string TUserRegistry::ReadString(std::string_view name, std::string_view defaultValue) const {
    return ini_.ReadString(kSection, name, defaultValue);
}

int TUserRegistry::ReadInteger(std::string_view name, int defaultValue) const {
    return ini_.ReadInteger(kSection, name, defaultValue);
}

// Takes the words WriteBool stores, in any letter case, and otherwise a number, where nonzero
// means true: "1" and "$1" read as true, "0" as false. Text that is neither, such as "yes", gives
// the default.
bool TUserRegistry::ReadBool(std::string_view name, bool defaultValue) const {
    const auto value = ini_.Read(kSection, name);
    if (!value)
        return defaultValue;
    if (EqualsIgnoreCase(*value, "true"))
        return true;
    if (EqualsIgnoreCase(*value, "false"))
        return false;
    return ParseIntegerText(*value).value_or(defaultValue ? 1 : 0) != 0;
}

bool TUserRegistry::ValueExists(std::string_view name) const {
    return ini_.Read(kSection, name).has_value();
}

bool TUserRegistry::WriteString(std::string_view name, std::string_view value) {
    ini_.WriteString(kSection, name, value);
    return Save();
}

bool TUserRegistry::WriteInteger(std::string_view name, int value) {
    ini_.WriteInteger(kSection, name, value);
    return Save();
}

bool TUserRegistry::WriteBool(std::string_view name, bool value) {
    ini_.WriteString(kSection, name, value ? "true" : "false");
    return Save();
}

bool TUserRegistry::DeleteValue(std::string_view name) {
    ini_.DeleteKey(kSection, name);
    return Save();
}

void TUserRegistry::SetWriteFailureHandler(std::function<void(const std::string&)> handler) {
    onWriteFailure_ = std::move(handler);
}

bool TUserRegistry::Save() {
    try {
        // The folder has to exist before the file can be created in it. A TFileError from this
        // step is handled like one from the save.
        EnsureFolder(std::filesystem::path(path_).parent_path().string());
        SaveIniFile(path_, ini_, TFileEncoding::Utf8);
        return true;
    } catch (const TFileError& error) {
        if (!failureReported_) {
            // Set before the handler runs, so a handler that writes a setting and fails again is
            // not called a second time. A failure with no handler installed uses up the one report
            // too.
            failureReported_ = true;
            if (onWriteFailure_)
                onWriteFailure_(error.what());
        }
        return false;
    }
}

}  // namespace vidlomar
