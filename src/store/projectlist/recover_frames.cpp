/*
 * Gives picture files that have no frame row a row again. One walk over the table gathers the
 * known ids and the highest frame number; a loop over rising ids then probes the disk and appends
 * rows. The settings, next frame number, sort order and frame list follow only when a row was
 * added.
 */
#include "projectlist/recover_frames.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "engine/capture_engine.h"
#include "framefiles/frame_file_names.h"
#include "frames/frames.h"

namespace vidlomar {
namespace {
constexpr int kMissesBeforeStop = 11;
}  // namespace

std::string RecoveredFramePicturePath(TCaptureEngine& engine, int frameId) {
    return FrameFileName(engine.Folders().ProjectFolder(), frameId, kFramePictureExt);
}

int RecoverFrames(TCaptureEngine& engine) {
    if (engine.Settings().Project().Frames != 1)
        return 0;
    TFrames& table = *engine.Operations().FramesTable();
    // A range would hide rows from the walk below, and their ids would be added a second time.
    table.CancelRange();
    std::set<int> ids;
    int highestNumber = 0;
    for (table.First(); !table.Eof(); table.Next()) {
        ids.insert(table.Field(TFrameField::FrameID).AsInteger());
        highestNumber = std::max(highestNumber, table.Field(TFrameField::FrameNumber).AsInteger());
    }

    // Ids are taken from the files rather than counted on from the highest
    // id, so that each new row shows its own picture.
    int added = 0;
    int misses = 0;
    // With a row for id 1 and pictures 1, 2 and 5, ids 2 and 5 are added; 3, 4 and 6 to 14 are the
    // eleven misses.
    for (int id = 1; misses < kMissesBeforeStop; ++id) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(RecoveredFramePicturePath(engine, id), error)) {
            ++misses;
            continue;
        }
        if (ids.count(id))
            continue;
        table.Append();
        table.Field(TFrameField::FrameID).SetInteger(id);
        table.Field(TFrameField::FrameNumber).SetInteger(++highestNumber);
        table.Field(TFrameField::SubFrameID).SetInteger(1);
        table.Post();
        ids.insert(id);
        engine.Capture().SetLastFrameId(std::max(engine.Capture().LastFrameId(), id));
        ++added;
    }
    if (added == 0)
        return 0;
    engine.Settings().Project().Frames = highestNumber;
    engine.Capture().SetNextFrameNumber(highestNumber + 1);
    table.SortOn("FrameNumber;SubFrameID");
    engine.FrameListEvents().FrameListReset(engine.Settings().Project().Frames);
    return added;
}

}  // namespace vidlomar
