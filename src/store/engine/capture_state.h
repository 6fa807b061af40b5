#pragma once
// Where recording stands in the open project: the frame ids and numbers the
// next recorded frame takes, where recorded frames go, and the time spent
// encoding pictures.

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
    int64_t encodeMs_ = 0;
};

}  // namespace vidlomar
