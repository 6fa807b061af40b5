#pragma once
// What happens to the open project's frame list, told to whoever shows it: the
// main window maps the events to its list items ("Frame n", item i standing
// for frame i + 1) and the frame image files to their thumbnail images.

#include <vector>

namespace vidlomar {

class TFrameListEvents {
  public:
    virtual ~TFrameListEvents() = default;
    // Around many changes, so that the list redraws once.
    virtual void FrameListChanging() {}
    virtual void FrameListChanged() {}
    // The list now holds frames 1 to frameCount (none for 0), in order.
    virtual void FrameListReset(int /*frameCount*/) {}
    // Frame `frameNumber` was added after the last.
    virtual void FrameAppended(int /*frameNumber*/) {}
    // The frames were numbered anew from 1, in list order.
    virtual void FramesRenumbered() {}
};

// Passes every event on to the listeners added, in the order they were added.
// Not owning them; each removes itself before it is destroyed.
class TFrameListNotifier final : public TFrameListEvents {
  public:
    void AddListener(TFrameListEvents* listener);
    void RemoveListener(TFrameListEvents* listener);

    void FrameListChanging() override;
    void FrameListChanged() override;
    void FrameListReset(int frameCount) override;
    void FrameAppended(int frameNumber) override;
    void FramesRenumbered() override;

  private:
    std::vector<TFrameListEvents*> listeners_;
};

}  // namespace vidlomar
