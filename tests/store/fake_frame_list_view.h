#pragma once
// A frame list that only keeps its captions, for tests of the engine.

#include <string>
#include <vector>

#include "engine/frame_list_view.h"

namespace vidlomar::testing {

class FakeListView : public TFrameListView {
  public:
    int ItemCount() const override { return static_cast<int>(captions.size()); }
    void SetItemCaption(int index, const std::string& caption) override {
        captions.at(static_cast<size_t>(index)) = caption;
    }
    void Clear() override { captions.clear(); }
    void AddItem(const std::string& caption) override { captions.push_back(caption); }
    std::vector<std::string> captions;
};

}  // namespace vidlomar::testing
