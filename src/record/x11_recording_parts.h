#pragma once
// The program's recording parts on X11: the system watcher, the capture area
// window and the engine's capture operations over the X11 screen grabber,
// each adapted to the session's interfaces. Without an X server, on Wayland
// or under XWayland recording says so and makes nothing.

#include <memory>

#include "recording_parts.h"

namespace vidlomar {

class TCaptureEngine;
class TFrameFiles;
class TX11Connection;
class TX11ScreenGrabber;

class TX11RecordingParts final : public TRecordingParts {
  public:
    // `engine` and `files` must outlive the parts.
    TX11RecordingParts(TCaptureEngine& engine, TFrameFiles& files);
    ~TX11RecordingParts() override;

    QString Unavailable() override;
    std::unique_ptr<TRecordingWatch> MakeWatch(TRecordingSession& session) override;
    std::unique_ptr<TCaptureWindow> MakeCaptureWindow(TRecordingSession& session) override;
    std::unique_ptr<TRecordingCapture> MakeCapture() override;
    int TopLevelWindowCount(quintptr shownWindow) override;

  private:
    TCaptureEngine& engine_;
    TFrameFiles& files_;
    // Kept from the first recording on: its shared memory segment is re-made
    // only when a rectangle grows.
    std::unique_ptr<TX11ScreenGrabber> grabber_;
    std::unique_ptr<TX11Connection> desktop_;
    TRecordingSession* session_ = nullptr;
    class TWatchAdapter;
    TWatchAdapter* watch_ = nullptr;
};

}  // namespace vidlomar
