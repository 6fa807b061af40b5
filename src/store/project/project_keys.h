#pragma once
// The keys of the project file, one table entry each with its section, its
// default when missing and its check, in the order a new file gets them.
// Booleans are "1"/"0", numbers and colours decimal. The file is updated key by
// key, so keys and sections that are not in the table stay as they are.

#include <string>
#include <string_view>
#include <vector>

#include "ini/ini_file.h"
#include "project/project_settings.h"

namespace vidlomar {

// The default background picture, in the images folder.
inline constexpr std::string_view kDefaultBackground = "defaultBackground.bmp";

// Multi-line text on one line of the file: every line break (CR LF, CR or LF)
// is written as "<cr>"; reading turns every "<cr>" into a CR.
std::string EncodeLineBreaks(std::string_view text);
std::string DecodeLineBreaks(std::string_view text);

// `name` in `imagesFolder` when such a file exists (letters compared without
// case where the exact name is missing), else the default background there.
std::string ResolveBackground(const std::string& imagesFolder, std::string_view name);

// Every key with its default. Names that lead out of their folder ("Folder",
// "Background", "Preloader") throw TProjectFileError naming the key and
// `projectFile`.
TProjectSettings ReadProjectSettings(const TIniFile& ini, const std::string& imagesFolder,
                                     const std::string& projectFile);

// Writes every key. Returns the keys whose text had characters that code page
// 1256 cannot hold (they are saved as "?").
std::vector<std::string> WriteProjectSettings(const TProjectSettings& settings, TIniFile& ini);

}  // namespace vidlomar
