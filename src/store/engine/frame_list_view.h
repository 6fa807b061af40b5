#pragma once
// The frame list as the engine sees it: one item per frame, item i (0-based)
// standing for frame i + 1, showing thumbnail image i. The editor's list
// widget implements it.

#include <string>

namespace vidlomar {

class TFrameListView {
  public:
    virtual ~TFrameListView() = default;
    virtual int ItemCount() const = 0;
    virtual void SetItemCaption(int index, const std::string& caption) = 0;
    virtual void Clear() = 0;
    // Adds an item after the last, showing the next thumbnail image.
    virtual void AddItem(const std::string& caption) = 0;
    // Around many changes, so that the list redraws once.
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
};

}  // namespace vidlomar
