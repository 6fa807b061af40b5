#include "audio/audio_file_names.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "text/text_utils.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The other files of the folder that `path` names up to the case of its
// extension, in name order.
std::vector<fs::path> ExtensionCaseTwins(const fs::path& path) {
    std::vector<fs::path> twins;
    const std::string stem = path.stem().string();
    const std::string extension = path.extension().string();
    if (extension.empty())
        return twins;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path name = it->path().filename();
        if (name != path.filename() && name.stem().string() == stem &&
            EqualsIgnoreCase(name.extension().string(), extension) && IsFile(it->path()))
            twins.push_back(path.has_parent_path() ? folder / name : name);
    }
    std::sort(twins.begin(), twins.end());
    return twins;
}

}  // namespace

std::string FrameAudioBase(const std::string& dataFolder, int32_t frameId, int32_t frameNumber,
                           int projectVersion) {
    const int32_t number = projectVersion == 1 ? frameNumber : frameId;
    std::string base = dataFolder;
    if (!base.empty() && base.back() != '/')
        base += '/';
    return base + "Frame" + std::to_string(number);
}

std::optional<std::string> FrameAudioFile(const std::string& base) {
    if (auto clip = FindFileIgnoringExtensionCase(base + ".mp3"))
        return clip;
    return FindFileIgnoringExtensionCase(base + ".wav");
}

std::optional<std::string> FindFileIgnoringExtensionCase(const std::string& path) {
    if (path.empty())
        return std::nullopt;
    if (IsFile(path))
        return path;
    const auto twins = ExtensionCaseTwins(path);
    if (twins.empty())
        return std::nullopt;
    return twins.front().string();
}

std::string Mp3ClipSpelling(const std::string& path) {
    fs::path spelled(path);
    if (!EqualsIgnoreCase(spelled.extension().string(), ".mp3"))
        return path;
    spelled.replace_extension(".mp3");
    return spelled.string();
}

bool RemoveExtensionCaseTwins(const std::string& path) {
    bool removed = true;
    for (const fs::path& twin : ExtensionCaseTwins(path)) {
        std::error_code error;
        if (!fs::remove(twin, error))
            removed = false;
    }
    return removed;
}

}  // namespace vidlomar
