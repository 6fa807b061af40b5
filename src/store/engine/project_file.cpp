// The project file: load and save.
#include "engine/project_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/frame_operations.h"
#include "engine/legacy_conversion.h"
#include "errors.h"
#include "frames/frames.h"
#include "fs/staged_file.h"
#include "ini/ini_file.h"
#include "paths/file_name.h"
#include "paths/home_folder.h"
#include "project/color_text.h"
#include "project/data_folder.h"
#include "project/legacy_frame_sections.h"
#include "project/project_file_error.h"
#include "project/project_keys.h"
#include "tablefile/frames_table_file.h"
#include "text/codepage1256.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

// Moves every row of `source`, in its table order, into the emptied `target`.
void ReplaceRows(TFrames& source, TFrames& target, bool sorted) {
    TControlsDisabled quiet(target);
    const std::string indexNames = source.IndexFieldNames();
    const bool autoSort = target.AutoSort();
    target.SetAutoSort(false);
    target.SetIndexFieldNames("");
    target.TakeRows(source);
    if (sorted)
        target.SortOn(kByFrameNumberAndSubFrame);
    target.SetAutoSort(autoSort);
    target.SetIndexFieldNames(indexNames);
    target.First();
}

// The list redraws once for a whole load, also when the load fails.
class TListUpdate {
  public:
    explicit TListUpdate(TFrameListEvents& events) : events_(events) {
        events_.FrameListChanging();
    }
    ~TListUpdate() { events_.FrameListChanged(); }
    TListUpdate(const TListUpdate&) = delete;
    TListUpdate& operator=(const TListUpdate&) = delete;

  private:
    TFrameListEvents& events_;
};

int HighestFrameId(TFrames& table) {
    int32_t highest = 0;
    for (table.First(); !table.Eof(); table.Next())
        highest = std::max(highest, table.Field(TFrameField::FrameID).AsInteger());
    table.First();
    return highest;
}

}  // namespace

void TProjectFile::ShowMessage(const std::string& text) {
    if (messages_)
        messages_->ShowMessage(text);
}

std::string TProjectFile::ProjectDisplayName() const {
    const TProjectSettings& project = settings_.Project();
    if (!project.Name.empty() && !EqualsIgnoreCase(project.Name, "untitled"))
        return project.Name;
    const std::string file = FileNameOf(path_);
    return file.size() >= 4 ? file.substr(0, file.size() - 4) : std::string();
}

bool TProjectFile::LoadProject(const std::string& file, TFrames& table) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        throw TFileError(file, "The project file does not exist");
    const TIniFile ini = LoadIniFile(file);
    TProjectSettings settings = ReadProjectSettings(ini, HomeFolder() + "images/", file);
    settings.Frames = std::max(settings.Frames, 0);

    TFrames loaded(table.UniqueIdSource());
    loaded.Open();
    bool sorted = false;
    {
        // The operations work on the table being loaded and leave the frame
        // list alone.
        TFrameOperations loading(settings_, capture_);
        loading.SetFramesTable(&loaded);
        const std::string tableFile = FramesTablePath(file);
        const auto tableStatus = std::filesystem::status(tableFile, error);
        if (std::filesystem::exists(tableStatus) && !std::filesystem::is_regular_file(tableStatus))
            throw TFileError(tableFile, "The frames table file is not a file");
        if (std::filesystem::exists(tableStatus)) {
            LoadFramesTable(loaded, tableFile,
                            settings.Version <= kVersionCaptionsInFrameRows
                                ? TDescriptionForm::Text
                                : TDescriptionForm::SixBit);
            // Nothing after this is sized or walked by a number from the file.
            settings.Frames = std::min(settings.Frames, loading.CloseFrameNumberGaps());
            const std::string dataFolder = HomeFolder() + settings.Folder + "/";
            if (!std::filesystem::is_directory(dataFolder, error)) {
                ShowMessage("The screenshot directory \"" + dataFolder +
                            "\" does not exist for this project");
                return false;
            }
            const TLegacyCaptionFormat format{FileNameOf(settings.Background), settings.Font,
                                              settings.FontSize,
                                              ParseColorText(settings.FontColor).value_or(0)};
            ConvertLegacyFrames(loading, settings.Version, format);
            loaded.SortOn(kByFrameNumberAndSubFrame);
            sorted = true;
        } else {
            ReadLegacyFrameSections(ini, settings.Frames, loaded, file);
        }
        loading.RepairSubFrameIDs();
    }

    // Everything is read: only now does the open project give way.
    if (!table.Active())
        table.Open();
    const TListUpdate listUpdate(listEvents_);
    listEvents_.FrameListReset(0);
    ReplaceRows(loaded, table, sorted);
    settings_.Project() = std::move(settings);
    path_ = file;
    // A frame id below one in use would let the next recorded frame write
    // over that frame's files.
    capture_.SetLastFrameId(std::max(settings_.Project().Frames, HighestFrameId(table)));
    for (int n = 1; n <= settings_.Project().Frames; ++n)
        listEvents_.FrameAppended(n);
    return true;
}

TSaveReport TProjectFile::SaveProject(const std::string& file, TFrames& table,
                                      TProjectFileMode mode) {
    const std::string folder =
        settings_.Project().Folder.empty() ? settings_.Project().Name : settings_.Project().Folder;
    if (!IsDataFolderName(folder)) {
        throw TProjectFileError(file, "Folder",
                                "The project's data folder name \"" + folder +
                                    "\" is not a plain name inside the program folder");
    }
    settings_.FontColorName();  // an empty colour is saved as the black it reads as

    TIniFile ini;
    if (mode == TProjectFileMode::Update)
        ini = LoadIniFile(file);
    TSaveReport report;
    report.lostCharacterFields = WriteProjectSettings(settings_.Project(), ini);
    std::vector<std::string> lostColumns;
    const std::string tableBytes = FramesTableBytes(table, &lostColumns);
    report.lostCharacterFields.insert(report.lostCharacterFields.end(), lostColumns.begin(),
                                      lostColumns.end());

    const auto step = [this](TSaveStep done) {
        if (saveStepHook_)
            saveStepHook_(done);
    };
    // Both files are complete on disk before either replaces its old copy;
    // the table goes first, so that a project file never names frames that
    // its table does not have yet.
    TStagedFile tableFile(FramesTablePath(file), tableBytes);
    step(TSaveStep::TableStaged);
    TStagedFile settingsFile(file, Utf8ToCp1256(ini.Serialize()));
    step(TSaveStep::ProjectStaged);
    tableFile.Commit();
    step(TSaveStep::TableReplaced);
    settingsFile.Commit();
    path_ = file;
    return report;
}

}  // namespace vidlomar
