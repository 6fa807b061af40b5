/*
 * Moves the project settings between the ini file and TProjectSettings by walking one table of
 * keys in both directions. Each table row pairs a section and key with a pointer to the settings
 * field and a kind; the kind selects how ReadKey checks or decodes the value and how TextToWrite
 * turns it back. Names used as files or folders are checked on reading, before they reach a field,
 * and a bad one ends the whole read with an exception. A save writes the rows in table order and
 * collects the keys whose text the file's code page cannot hold.
 */
#include "project/project_keys.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "fs/file_status.h"
#include "paths/file_name.h"
#include "paths/plain_name.h"
#include "project/data_folder.h"
#include "project/project_file_error.h"
#include "text/codepage1256.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

constexpr std::string_view kLineBreak = "<cr>";

// Chooses the conversion for a key. A new kind needs a case in ReadKey, which has no default
// branch; TextToWrite and WriteProjectSettings would treat it as plain text.
enum class TKeyKind {
    Text,
    Lines,  // multi-line text, line breaks as "<cr>"
    Integer,
    Percent,  // an integer 0..100; another value takes the default
    Boolean,
    Folder,      // the data folder's name; Name when empty at save time
    Background,  // a file name in the images folder, kept as a full path
    FileName,    // a file name in a folder of the program
};

// One row of the table. Just one of the three member pointers is set, and it has to suit `kind`:
// ReadKey and WriteProjectSettings go through the pointer the kind implies without testing it, so
// a mismatch would dereference a null member pointer.
struct TProjectKey {
    std::string_view section;
    std::string_view key;
    TKeyKind kind;
    std::string TProjectSettings::*text = nullptr;
    int TProjectSettings::*integer = nullptr;
    bool TProjectSettings::*boolean = nullptr;
    std::string_view textDefault = {};
    int numberDefault = 0;
};

// Builds a row for each kind that lives in a string field; Lines, Folder, Background and FileName
// pass their kind as the last argument.
constexpr TProjectKey Text(std::string_view section, std::string_view key,
                           std::string TProjectSettings::*field, std::string_view defaultValue = {},
                           TKeyKind kind = TKeyKind::Text) {
    return {section, key, kind, field, nullptr, nullptr, defaultValue, 0};
}
constexpr TProjectKey Integer(std::string_view section, std::string_view key,
                              int TProjectSettings::*field, int defaultValue) {
    return {section, key, TKeyKind::Integer, nullptr, field, nullptr, {}, defaultValue};
}
constexpr TProjectKey Percent(std::string_view section, std::string_view key,
                              int TProjectSettings::*field, int defaultValue) {
    return {section, key, TKeyKind::Percent, nullptr, field, nullptr, {}, defaultValue};
}
constexpr TProjectKey Boolean(std::string_view section, std::string_view key,
                              bool TProjectSettings::*field, bool defaultValue) {
    return {section, key, TKeyKind::Boolean, nullptr, nullptr, field, {}, defaultValue ? 1 : 0};
}

using S = TProjectSettings;

// In the order of a new file.
const TProjectKey kProjectKeys[] = {
    Integer("Main", "Frames", &S::Frames, 0),
    Text("Project", "Name", &S::Name, "Untitled"),
    Text("Project", "Folder", &S::Folder, "Untitled", TKeyKind::Folder),
    // Multi-line in the project dialog; bare line breaks would break the file.
    Text("Project", "Description", &S::Description, "", TKeyKind::Lines),
    Text("Info", "Author", &S::Author),
    Text("Info", "Copyright", &S::Copyright),
    Text("Info", "Email", &S::Email),
    Text("Info", "Company", &S::Company),
    Text("Info", "Website", &S::Website),
    Integer("Captions", "Indent", &S::Indent, 0),
    Text("Captions", "Font", &S::Font, "arial"),
    Integer("Captions", "FontSize", &S::FontSize, 8),
    Text("Captions", "FontColor", &S::FontColor, "$000000"),
    Boolean("Project", "MovieFadeIn", &S::MovieFadeIn, true),
    Boolean("Project", "MovieFadeOut", &S::MovieFadeOut, true),
    Boolean("Project", "DisplayScore", &S::DisplayScore, true),
    Boolean("Project", "LoadingScreen", &S::LoadingScreen, false),
    Boolean("Project", "CloseBrowser", &S::CloseBrowser, false),
    Boolean("Project", "LoopMovie", &S::LoopMovie, false),
    Integer("Project", "BackColor", &S::BackColor, 0xFFFFFF),
    Integer("Project", "ProjectBuildNumber", &S::ProjectBuildNumber, 1),
    Text("Captions", "Background", &S::Background, kDefaultBackground, TKeyKind::Background),
    Text("Project", "Last Export", &S::LastExport),
    Integer("Project", "JpegQuality", &S::JpegQuality, 75),
    Integer("Project", "ClickColor", &S::ClickColor, 0xFFFFFF),
    Boolean("Project", "ShowMouse", &S::ShowMouse, true),
    Integer("Project", "FPS", &S::FPS, 10),
    Integer("Project", "KeySpeed", &S::KeySpeed, 5),
    Text("Project", "Preloader", &S::Preloader, "", TKeyKind::FileName),
    Boolean("Project", "GoToURL", &S::GoToURL, false),
    Text("Project", "EndURL", &S::EndURL),
    Text("Project", "ExportFileName", &S::ExportFileName),
    Integer("Project", "MouseSpeed", &S::MouseSpeed, 100),
    Integer("Project", "CaptionSpeed", &S::CaptionSpeed, 50),
    Integer("Project", "AntialiasText", &S::AntialiasText, 0),
    Boolean("Project", "StopButtons", &S::StopButtons, false),
    Boolean("Project", "ShowProgressBar", &S::ShowProgressBar, true),
    Integer("Project", "Playbackcontrolpos", &S::Playbackcontrolpos, 6),
    Text("Project", "Playbackstyle", &S::Playbackstyle, "steel"),
    Integer("Project", "FrameEffect", &S::FrameEffect, 0),
    Text("Project", "Info", &S::Info, "", TKeyKind::Lines),
    Integer("Project", "Version", &S::Version, 3),
    Boolean("Project", "BackedUp", &S::BackedUp, false),
    Boolean("Project", "ExactPictures", &S::ExactPictures, false),
    Percent("Scorm", "PassMark", &S::ScormPassMark, 80),
    Boolean("Scorm", "CompletedAtEnd", &S::ScormCompletedAtEnd, true),
};

// Ends the read by throwing, with the key and its value quoted in the message. ReadKey relies on
// it not returning: the lines after each call store the name.
[[noreturn]] void RefuseName(const std::string& projectFile, std::string_view key,
                             const std::string& value) {
    throw TProjectFileError(projectFile, std::string(key),
                            "The project's key \"" + std::string(key) + "\" holds \"" + value +
                                "\", which is not a plain name inside its folder");
}

// The entry of `folder` whose name equals `name` without regard to case.
std::optional<std::string> FindIgnoringCase(const std::string& folder, std::string_view name) {
    // The exact name goes first: it saves the listing and wins over an entry that differs only in
    // case. `folder` must end in a separator, as the name is simply appended.
    if (IsRegularFile(folder + std::string(name)))
        return folder + std::string(name);
    std::error_code error;
    // The error-code overloads make a missing or unreadable folder end the loop, so the result is
    // nullopt and not an exception.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        // The path returned carries the spelling on disk: for "Back.BMP" and an entry "back.bmp"
        // it ends in "back.bmp".
        if (EqualsIgnoreCase(entry, name) && IsRegularFile(it->path()))
            return folder + entry;
    }
    return std::nullopt;
}

void ReadKey(const TProjectKey& k, const TIniFile& ini, TProjectSettings& s,
             const std::string& imagesFolder, const std::string& projectFile) {
    switch (k.kind) {
        case TKeyKind::Integer:
            s.*k.integer = ini.ReadInteger(k.section, k.key, k.numberDefault);
            return;
        case TKeyKind::Percent: {
            const int value = ini.ReadInteger(k.section, k.key, k.numberDefault);
            // Out of range means the default, not the nearest limit: a PassMark of 150 is read as
            // 80, not 100.
            s.*k.integer = value >= 0 && value <= 100 ? value : k.numberDefault;
            return;
        }
        case TKeyKind::Boolean:
            s.*k.boolean = ini.ReadBool(k.section, k.key, k.numberDefault != 0);
            return;
        case TKeyKind::Text:
            s.*k.text = ini.ReadString(k.section, k.key, k.textDefault);
            return;
        case TKeyKind::Lines:
            s.*k.text = DecodeLineBreaks(ini.ReadString(k.section, k.key, k.textDefault));
            return;
        case TKeyKind::Folder: {
            std::string folder = ini.ReadString(k.section, k.key, k.textDefault);
            if (!IsDataFolderName(folder))
                RefuseName(projectFile, k.key, folder);
            s.*k.text = std::move(folder);
            return;
        }
        case TKeyKind::Background: {
            const std::string name = ini.ReadString(k.section, k.key, k.textDefault);
            // An empty name is let through here, as ResolveBackground answers it with the default
            // picture.
            if (!name.empty() && !IsPlainFileName(name))
                RefuseName(projectFile, k.key, name);
            // The field gets a full path. When the named picture is missing, that is the default's
            // path, so the next save writes the default's name.
            s.*k.text = ResolveBackground(imagesFolder, name);
            return;
        }
        case TKeyKind::FileName: {
            std::string name = ini.ReadString(k.section, k.key, k.textDefault);
            if (!name.empty() && !IsPlainFileName(name))
                RefuseName(projectFile, k.key, name);
            s.*k.text = std::move(name);
            return;
        }
    }
}

// The text a key is written with, or empty for numbers and Booleans.
std::string TextToWrite(const TProjectKey& k, const TProjectSettings& s) {
    switch (k.kind) {
        case TKeyKind::Lines:
            return EncodeLineBreaks(s.*k.text);
        case TKeyKind::Folder:
            return (s.*k.text).empty() ? s.Name : s.*k.text;
        case TKeyKind::Background:
            // Only the last part of the path is saved, since ReadKey accepts nothing but a plain
            // name here.
            return FileNameOf(s.*k.text);
        // Text and FileName kinds come here; WriteProjectSettings writes numbers and Booleans
        // itself.
        default:
            return s.*k.text;
    }
}

}  // namespace

std::string EncodeLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += kLineBreak;
            // CR LF counts as one break, so "a\r\nb\n" becomes "a<cr>b<cr>".
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\n') {
            out += kLineBreak;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string DecodeLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // Near the end substr returns fewer characters, which cannot match, so no bounds check is
        // needed.
        if (text.substr(i, kLineBreak.size()) == kLineBreak) {
            // Breaks come back as CR whatever they were, so a round trip can change the text:
            // "a\r\nb" is read back as "a\rb".
            out += '\r';
            i += kLineBreak.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string ResolveBackground(const std::string& imagesFolder, std::string_view name) {
    if (!name.empty() && IsPlainFileName(name)) {
        if (auto found = FindIgnoringCase(imagesFolder, name))
            return *found;
    }
    // When even the default picture is missing, its path is returned all the same, so the result
    // is never empty but may name no file.
    return FindIgnoringCase(imagesFolder, kDefaultBackground)
        .value_or(imagesFolder + std::string(kDefaultBackground));
}

TProjectSettings ReadProjectSettings(const TIniFile& ini, const std::string& imagesFolder,
                                     const std::string& projectFile) {
    // A refused name throws out of the loop, so the caller gets no half-filled settings.
    TProjectSettings settings;
    for (const TProjectKey& key : kProjectKeys)
        ReadKey(key, ini, settings, imagesFolder, projectFile);
    return settings;
}

std::vector<std::string> WriteProjectSettings(const TProjectSettings& settings, TIniFile& ini) {
    std::vector<std::string> lost;
    for (const TProjectKey& k : kProjectKeys) {
        switch (k.kind) {
            case TKeyKind::Integer:
            case TKeyKind::Percent:
                ini.WriteInteger(k.section, k.key, settings.*k.integer);
                break;
            case TKeyKind::Boolean:
                ini.WriteBool(k.section, k.key, settings.*k.boolean);
                break;
            default: {
                const std::string text = TextToWrite(k, settings);
                bool lostHere = false;
                // Run only for its flag: the converted text is dropped and the ini object is given
                // the original text.
                Utf8ToCp1256(text, &lostHere);
                if (lostHere)
                    lost.emplace_back(k.key);
                // The key is written even when characters are lost; the list only tells the
                // caller, by key name without its section.
                ini.WriteString(k.section, k.key, text);
            }
        }
    }
    return lost;
}

}  // namespace vidlomar
