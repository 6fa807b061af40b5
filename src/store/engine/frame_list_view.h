#pragma once
// The frame list as the engine sees it: one item per frame, item i (0-based)
// standing for frame i + 1. The editor's list widget implements it.

#include <string>

namespace vidlomar {

class TFrameListView {
  public:
    virtual ~TFrameListView() = default;
    virtual int ItemCount() const = 0;
    virtual void SetItemCaption(int index, const std::string& caption) = 0;
};

}  // namespace vidlomar
