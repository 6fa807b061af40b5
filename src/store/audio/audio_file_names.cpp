#include "audio/audio_file_names.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fs/file_status.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

namespace fs = std::filesystem;

// Extensions with at most this many letters are looked up spelling by
// spelling; a build asks for every frame, and reading the whole folder each
// time would grow with the square of the frames.
constexpr int kMaxSpelledLetters = 6;

// Every spelling of `extension` that differs from it in the case of its
// letters, or nothing when it has too many letters.
std::optional<std::vector<std::string>> OtherCaseSpellings(const std::string& extension) {
    std::vector<size_t> letters;
    for (size_t i = 0; i < extension.size(); ++i) {
        if (std::isalpha(static_cast<unsigned char>(extension[i])))
            letters.push_back(i);
    }
    if (letters.size() > kMaxSpelledLetters)
        return std::nullopt;
    std::vector<std::string> spellings;
    for (unsigned mask = 0; mask < (1u << letters.size()); ++mask) {
        std::string spelled = extension;
        for (size_t bit = 0; bit < letters.size(); ++bit) {
            char& c = spelled[letters[bit]];
            const auto u = static_cast<unsigned char>(c);
            c = static_cast<char>((mask >> bit) & 1u ? std::toupper(u) : std::tolower(u));
        }
        if (spelled != extension)
            spellings.push_back(std::move(spelled));
    }
    return spellings;
}

// The other files of the folder that `path` names up to the case of its
// extension, in name order.
std::vector<fs::path> ExtensionCaseTwins(const fs::path& path) {
    std::vector<fs::path> twins;
    const std::string stem = path.stem().string();
    const std::string extension = path.extension().string();
    if (extension.empty())
        return twins;
    if (const auto spellings = OtherCaseSpellings(extension)) {
        for (const std::string& spelled : *spellings) {
            fs::path twin = path;
            twin.replace_extension(spelled);
            if (IsRegularFile(twin))
                twins.push_back(std::move(twin));
        }
        std::sort(twins.begin(), twins.end());
        return twins;
    }
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path name = it->path().filename();
        if (name != path.filename() && name.stem().string() == stem &&
            EqualsIgnoreCase(name.extension().string(), extension) && IsRegularFile(it->path()))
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
    if (IsRegularFile(path))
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
