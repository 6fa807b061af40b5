#include "framefiles/frame_file_names.h"

#include "engine/capture_engine.h"
#include "frames/frames.h"

namespace vidlomar {

std::string FrameFileName(const std::string& folder, int fileNumber, std::string_view ext) {
    std::string name = folder + "frame" + std::to_string(fileNumber);
    name += ext;
    return name;
}

int FrameFileNumber(TCaptureEngine& engine, int frameNumber) {
    TFrames* table = engine.FramesTable();
    // A table with fewer rows cannot hold frame n yet: during recording the
    // id and the number of a new frame are equal.
    if (!table || !table->Active() || table->RecordCount() < frameNumber)
        return frameNumber;
    if (!engine.LocateFrame(frameNumber))
        return frameNumber;
    return table->Field(TFrameField::FrameID).AsInteger();
}

}  // namespace vidlomar
