#pragma once
// The object rows of the frames table as the object timeline reads them:
// captions, highlight boxes, images, click boxes, text entry boxes and
// rollovers, with their state during a build (ObMode, Anim, TimeAnim,
// SWFID). The timeline keeps the rows of a build in memory and writes the
// state back into the table as it changes.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "frames/transitions.h"
#include "table/mem_table.h"

namespace vidlomar {

class TFrames;

// ObMode values.
enum class TObMode : int32_t { Waiting = 0, FadingIn = 1, Shown = 2, Leaving = 3, Gone = 4 };

struct TObjectRow {
    TBookmark bookmark{};
    int type = 0;  // TObjectKind
    int frameNumber = 0;
    int frameId = 0;
    int subFrameId = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int startTime = 0;
    int endTime = 0;
    int timing = 0;
    std::string transitionText;
    TTransition transition = TTransition::None;
    int transparency = 0;
    int fillColour = 0;
    int frameColour = 0;
    int frameWidth = 0;
    std::string image;
    bool audioPause = false;  // images: transparent background
    bool fullColor = false;
    std::optional<int32_t> link;
    int32_t uniqueId = 0;

    TObMode obMode = TObMode::Waiting;
    int anim = 0;
    int timeAnim = 0;
    int swfId = 0;
    bool changed = false;  // state to write back
    bool sizeChanged = false;

    bool Is(int kind) const { return type == kind; }
    // Base depth D.
    int Depth() const { return subFrameId + 2000; }
    // Captions, highlight boxes and fading objects.
    int TopDepth() const { return subFrameId + 3000; }
    // Click boxes and rollover areas keep other data in Transition and
    // never fade.
    bool FadesIn() const;
    bool FadesOut() const;
    bool IsCaption() const;
    // Shown by its click box or text entry box.
    bool IsFeedbackCaption() const;
    // Takes part in the frame's own timeline (not a feedback caption, not
    // a rollover caption or image, which live inside sprites).
    bool OnMainTimeline() const;
};

// All object rows of the table (SubFrameID 2 and up, with a Type), in
// table order, and where to find them.
class TObjectRows {
  public:
    // Reads the rows of `frames`; the table's position is restored.
    void Load(TFrames& frames);
    std::vector<TObjectRow>& Rows() { return rows_; }
    // The indexes of frame `frame`'s rows, by SubFrameID.
    const std::vector<size_t>& OfFrame(int frame) const;
    TObjectRow* ByUniqueId(int32_t uniqueId);
    // Writes changed state (and sizes a renderer changed) back into the
    // table and posts it; the table's position is restored.
    void WriteBack(TFrames& frames);

  private:
    std::vector<TObjectRow> rows_;
    std::unordered_map<int, std::vector<size_t>> byFrame_;
    std::unordered_map<int32_t, size_t> byUniqueId_;
};

}  // namespace vidlomar
