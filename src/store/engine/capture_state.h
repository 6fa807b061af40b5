#pragma once
// Where recording stands in the open project: the frame ids and numbers the
// next recorded frame takes, where recorded frames go, where the capture
// frame goes at the next recording, and the time spent encoding pictures.

#include <cstdint>

namespace vidlomar {

class TCaptureState {
  public:
    // Highest FrameID in use; the id of the frame being recorded.
    int LastFrameId() const { return lastFrameId_; }
    void SetLastFrameId(int frameId) { lastFrameId_ = frameId; }
    // Frame number of the next recorded frame.
    int NextFrameNumber() const { return nextFrameNumber_; }
    void SetNextFrameNumber(int frameNumber) { nextFrameNumber_ = frameNumber; }
    // -1: new movie, recorded frames are appended; -2: frames recorded into
    // the open project are appended; 0 and up: they go after the current frame.
    int InsertAt() const { return insertAt_; }
    void SetInsertAt(int insertAt) { insertAt_ = insertAt; }
    // The capture position remembered for the next recording, screen pixels;
    // (-1, -1) centres the capture frame. Kept across recordings.
    int CapturePosX() const { return capturePosX_; }
    int CapturePosY() const { return capturePosY_; }
    void SetCapturePosition(int x, int y) {
        capturePosX_ = x;
        capturePosY_ = y;
    }
    // Time spent encoding pictures, summed.
    int64_t EncodeMilliseconds() const { return encodeMs_; }
    void AddEncodeMilliseconds(int64_t ms) { encodeMs_ += ms; }

    // A new recording: no frame ids in use, frames appended from number 1.
    void StartNewRecording() {
        lastFrameId_ = 0;
        insertAt_ = -1;
        nextFrameNumber_ = 1;
    }

  private:
    int lastFrameId_ = 0;
    int nextFrameNumber_ = 1;
    int insertAt_ = -1;
    int capturePosX_ = -1;
    int capturePosY_ = -1;
    int64_t encodeMs_ = 0;
};

}  // namespace vidlomar
