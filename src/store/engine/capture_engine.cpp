// The engine's work over several of its parts.
#include "engine/capture_engine.h"

namespace vidlomar {

void TCaptureEngine::StartNewProject(std::string_view name) {
    folders_.NewFolderName();
    settings_.NameNewProject(name);
    projectFile_.SetPath({});
}

void TCaptureEngine::ApplyNewRecordingDefaults(int pictureWidthPx) {
    settings_.ApplyNewRecordingDefaults(pictureWidthPx);
    // Restarts the last frame id at 0 alongside Project().Frames, which the settings have just
    // zeroed. The two must restart together, because CopyRowFrom and DeleteFrame change them as a
    // pair.
    capture_.StartNewRecording();
}

std::optional<TBitmapSize> TCaptureEngine::FramePictureSize(int frameNumber) {
    return pictures_->FramePictureSize(frameNumber);
}

}  // namespace vidlomar
