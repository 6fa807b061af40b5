// Any bytes as a project file: the INI reader, the key table and the frame
// sections of the oldest projects. A refused value is a TProjectFileError;
// every key that was taken reads back as written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frames/frames.h"
#include "ini/ini_file.h"
#include "project/legacy_frame_sections.h"
#include "project/project_file_error.h"
#include "project/project_keys.h"
#include "text/codepage1256.h"

using namespace vidlomar;

namespace {

const std::string kImages = "/nonexistent/vidlomar-fuzz/images/";

TIniFile ParseCp1256(const std::string& bytes) {
    return TIniFile::Parse(Cp1256ToUtf8(bytes));
}

// Line breaks inside a one-line value are written as blanks.
void BlankLineBreaks(std::string& text) {
    std::replace(text.begin(), text.end(), '\r', ' ');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const TIniFile ini = ParseCp1256(bytes);
    const std::string once = ini.Serialize();
    if (TIniFile::Parse(once).Serialize() != once)
        std::abort();

    try {
        TProjectSettings settings = ReadProjectSettings(ini, kImages, "fuzz.vqp");
        TIniFile written;
        WriteProjectSettings(settings, written);
        const TProjectSettings back =
            ReadProjectSettings(ParseCp1256(Utf8ToCp1256(written.Serialize())), kImages, "w.vqp");
        for (std::string* text :
             {&settings.Name, &settings.Author, &settings.Copyright, &settings.Email,
              &settings.Company, &settings.Website, &settings.Font, &settings.FontColor,
              &settings.LastExport, &settings.EndURL, &settings.ExportFileName,
              &settings.Playbackstyle}) {
            BlankLineBreaks(*text);
        }
        if (!(back == settings))
            std::abort();
    } catch (const TProjectFileError&) {
    }

    TFrames table([] { return 1; });
    table.Open();
    try {
        const int frames = std::clamp(ini.ReadInteger("Main", "Frames", 0), -1, 64);
        ReadLegacyFrameSections(ini, frames, table, "fuzz.vqp");
    } catch (const TProjectFileError&) {
        if (table.State() != TTableState::Browse)
            std::abort();
    }
    return 0;
}
