#pragma once
// The per-user values: "InstallPath", "Version", "CompleteRebuild",
// "LastAlignment", "ServerHelp" and one closed-unsaved flag per project file.
// They live in an INI file of their own in the user's config folder; every
// write goes to disk at once.

#include <functional>
#include <string>
#include <string_view>

#include "ini/ini_file.h"

namespace vidlomar {

class TUserRegistry {
  public:
    // Reads `path` (a missing or unreadable file reads as empty).
    explicit TUserRegistry(std::string path);

    // The file in UserConfigFolder().
    static std::string DefaultPath();

    std::string ReadString(std::string_view name, std::string_view defaultValue = {}) const;
    int ReadInteger(std::string_view name, int defaultValue = 0) const;
    bool ReadBool(std::string_view name, bool defaultValue) const;
    bool ValueExists(std::string_view name) const;

    // Each returns false when the file could not be written; the value is
    // still kept for this run. The first failure is also reported to the
    // handler, once per registry.
    bool WriteString(std::string_view name, std::string_view value);
    bool WriteInteger(std::string_view name, int value);
    bool WriteBool(std::string_view name, bool value);
    bool DeleteValue(std::string_view name);

    void SetWriteFailureHandler(std::function<void(const std::string& message)> handler);

    // Convenience for the value most layers use.
    bool CompleteRebuild() const { return ReadBool("CompleteRebuild", true); }
    bool SetCompleteRebuild(bool value) { return WriteBool("CompleteRebuild", value); }

  private:
    bool Save();
    std::string path_;
    TIniFile ini_;
    bool failureReported_ = false;
    std::function<void(const std::string&)> onWriteFailure_;
};

}  // namespace vidlomar
