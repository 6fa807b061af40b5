/*
 * Works out the data and settings folders from environment variables on each call, treating an
 * empty variable like an unset one. Each base passes through WithTrailingSlash before the last
 * name is appended.
 */
#include "paths/home_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vidlomar {
namespace {

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string UserHome() {
    std::string home = EnvOrEmpty("HOME");
    return home.empty() ? "/tmp" : home;
}

}  // namespace

std::string WithTrailingSlash(std::string path) {
    // Stopping at one character keeps the root: "/" stays "/", "/a//" becomes "/a/", and an empty
    // path becomes "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path != "/")
        path += '/';
    return path;
}

std::string HomeFolder() {
    if (std::string home = EnvOrEmpty("VIDLOMAR_HOME"); !home.empty())
        return WithTrailingSlash(home);
    std::string data = EnvOrEmpty("XDG_DATA_HOME");
    if (data.empty())
        data = UserHome() + "/.local/share";
    return WithTrailingSlash(data) + "vidlomar/";
}

std::string UserConfigFolder() {
    std::string config = EnvOrEmpty("XDG_CONFIG_HOME");
    if (config.empty())
        config = UserHome() + "/.config";
    return WithTrailingSlash(config) + "Qomva/";
}

bool EnsureFolder(const std::string& folder) {
    std::error_code error;
    // The result is not used, as it is false also for a folder that already exists; the check
    // below decides.
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

}  // namespace vidlomar
