#pragma once
// A frame list that only keeps its captions, mapped from the frame list's
// events as the main window maps them, for tests of the engine.

#include <string>
#include <vector>

#include "engine/frame_list_events.h"

namespace vidlomar::testing {

class FakeListView : public TFrameListEvents {
  public:
    // `count` items captioned "New", as a list the caller filled.
    explicit FakeListView(int count = 0) : captions(static_cast<size_t>(count), "New") {}
    void FrameListReset(int frameCount) override {
        captions.clear();
        for (int n = 1; n <= frameCount; ++n)
            FrameAppended(n);
    }
    void FrameAppended(int frameNumber) override {
        captions.push_back("Frame " + std::to_string(frameNumber));
    }
    void FramesRenumbered() override {
        for (size_t i = 0; i < captions.size(); ++i)
            captions[i] = "Frame " + std::to_string(i + 1);
    }
    std::vector<std::string> captions;
};

}  // namespace vidlomar::testing
