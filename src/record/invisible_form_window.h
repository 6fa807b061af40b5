#pragma once
// The capture area window as the recording session sees it: a TInvisibleForm
// whose Start, Cancel and moves reach the session.

#include <functional>
#include <memory>

#include "recording_parts.h"

namespace vidlomar {

class TInvisibleForm;
class TRecordingSession;

class TInvisibleFormWindow final : public TCaptureWindow {
  public:
    // `mouseWatchHook` (may be empty) stops (false) and starts (true) the
    // mouse watching around a move or size by the mouse. `session` must
    // outlive the window.
    explicit TInvisibleFormWindow(TRecordingSession& session,
                                  std::function<void(bool watching)> mouseWatchHook = {});
    ~TInvisibleFormWindow() override;

    void SetGeometryPx(int left, int top, int width, int height) override;
    void HideAdjusting() override;
    void HideFrameLines() override;
    void OpenCustomSize() override;
    bool Adjusting() const override;
    void SetAutoCapture(bool on) override;
    void Show() override;
    void Hide() override;
    void SetTopmost(bool on) override;

    TInvisibleForm& Form() { return *form_; }

  private:
    std::unique_ptr<TInvisibleForm> form_;
};

}  // namespace vidlomar
