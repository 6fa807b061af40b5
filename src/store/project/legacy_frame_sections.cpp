/*
 * Fills the frames table from the sections Frame-1, Frame-2 and so on of a project's ini file, one
 * frame row for each. A value that does not convert cancels its row and ends the reading, but rows
 * posted before it stay. The table is neither opened nor cleared here, so that is left to the
 * caller.
 */
#include "project/legacy_frame_sections.h"

#include "errors.h"
#include "frames/frame_codes.h"
#include "frames/frames.h"
#include "frames/transitions.h"
#include "project/project_file_error.h"

namespace vidlomar {

void ReadLegacyFrameSections(const TIniFile& ini, int frameCount, TFrames& table,
                             const std::string& projectFile) {
    // Tested before the loop, so that too large a count adds no rows.
    if (frameCount > kMaxLegacyFrames) {
        throw TProjectFileError(projectFile, "Frames",
                                "The project's key \"Frames\" holds " + std::to_string(frameCount) +
                                    ", more frames than a project can hold");
    }
    TControlsDisabled quiet(table);
    for (int n = 1; n <= frameCount; ++n) {
        const std::string section = "Frame-" + std::to_string(n);
        // Set by read before the field converts the text, so the catch block can name the key that
        // failed.
        std::string key;
        const auto read = [&](const char* name, const std::string& defaultValue) {
            key = name;
            return ini.ReadString(section, name, defaultValue);
        };
        table.Append();
        try {
            // FrameID is an Integer field, so the text is converted here. Without "data11",
            // section 3 gets FrameID 3.
            table.Field(TFrameField::FrameID).SetString(read("data11", std::to_string(n)));
            table.Field(TFrameField::SubFrameID).SetInteger(kFrameRowSubFrameID);
            table.Field(TFrameField::Active).SetBoolean(read("data8", "") == "Y");
            table.Field(TFrameField::Transition)
                .SetString(read("data9", std::string(kFadeInOutName)));
            table.Field(TFrameField::Timing).SetString(read("data10", ""));
            table.Field(TFrameField::MouseX).SetString(read("data1", "800"));
            table.Field(TFrameField::MouseY).SetString(read("data2", "600"));
        } catch (const TConvertError& error) {
            table.Cancel();
            throw TProjectFileError(projectFile, section + "/" + key,
                                    "The project's key \"" + key + "\" of section \"" + section +
                                        "\": " + error.what());
        }
        // Name and number come from the section's place, so the new rows count from 1 without
        // gaps.
        table.Field(TFrameField::Name).SetString("Frame " + std::to_string(n));
        table.Field(TFrameField::FrameNumber).SetInteger(n);
        table.Post();
    }
}

}  // namespace vidlomar
