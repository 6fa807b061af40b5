#pragma once
// Where the program keeps its files. The home folder plays the part of the
// folder beside the program: projects, preferences, the working movie, and the
// writable copies of the shipped pictures. Every folder path ends in "/".

#include <string>

namespace vidlomar {

// $VIDLOMAR_HOME, else $XDG_DATA_HOME/vidlomar, else ~/.local/share/vidlomar.
std::string HomeFolder();
// $XDG_CONFIG_HOME/Qomva, else ~/.config/Qomva: the per-user settings.
std::string UserConfigFolder();
// Creates the folder and its parents; false when that fails.
bool EnsureFolder(const std::string& folder);
// The path with exactly one "/" at its end.
std::string WithTrailingSlash(std::string path);

}  // namespace vidlomar
