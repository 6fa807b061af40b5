#include "framefiles/frame_file_names.h"

#include "engine/frame_operations.h"
#include "frames/frames.h"

namespace vidlomar {

std::string FrameFileName(const std::string& folder, int fileNumber, std::string_view ext) {
    std::string name = folder + "frame" + std::to_string(fileNumber);
    name += ext;
    return name;
}

int FrameFileNumber(TFrameOperations& operations, int frameNumber) {
    TFrames* table = operations.FramesTable();
    // A table with fewer rows cannot hold frame `frameNumber` yet: during recording the
    // id and the number of a new frame are equal.
    if (!table || !table->Active() || table->RecordCount() < frameNumber)
        return frameNumber;
    if (!operations.LocateFrame(frameNumber))
        return frameNumber;
    return table->Field(TFrameField::FrameID).AsInteger();
}

}  // namespace vidlomar
