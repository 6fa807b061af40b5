#pragma once
// The object timeline: in each timeline step of a frame, which of the
// frame's objects appear (in StartTime order, one caption at a time), fade
// in, linger, fade out and go. The frame loop goes on while any of them is
// on screen.

#include <memory>

#include "build_steps.h"
#include "object_characters.h"
#include "object_rows.h"

namespace vidlomar {

class TCaptionRenderer;
class TGFXLib;

class TFrameObjects final : public TObjectTimeline {
  public:
    // `captions` null leaves captions out; `interaction` places the click
    // boxes and text entry boxes. Neither is owned.
    TFrameObjects(TCaptionRenderer* captions, TInteractionSteps& interaction);
    ~TFrameObjects() override;

    void StartFrame(TBuildContext& context, int frame) override;
    void WalkObjects(TBuildContext& context, int frame, bool timeUp, int tenths) override;
    void EndScoreScript(TBuildContext& context) override;

  private:
    bool DependencyReady(const TObjectRow& row);
    void PlaceObject(TBuildContext& context, TObjectRow& row);
    void FadeInStep(TBuildContext& context, TObjectRow& row);
    void LeaveStep(TBuildContext& context, TObjectRow& row, bool timeUp);
    void Remove(TBuildContext& context, TObjectRow& row);
    void ClearLeftovers(TBuildContext& context);

    std::unique_ptr<TGFXLib> gfx_;
    TObjectPictures pictures_;
    TInteractionSteps& interaction_;
    TObjectRows rows_;
    int previousFrame_ = 0;
};

// TimeAnim when an object appears: its Timing, less the part of a frame
// rate above 20 (FPS 25 takes 7 steps off, FPS 11 adds 13).
int LingerSteps(int timing, int fps);

}  // namespace vidlomar
