#pragma once
// The builder's click boxes, text entry boxes and score (click_box.h,
// text_entry_box.h, scoring.h) behind the object timeline's interface.

#include "build_steps.h"

namespace vidlomar {

class TMovieInteraction final : public TInteractionSteps {
  public:
    void UseObjects(TObjectRows& rows, TObjectPictures& pictures) override;
    int PlaceClickBox(TBuildContext& context, TObjectRow& row) override;
    int PlaceTextEntryBox(TBuildContext& context, TObjectRow& row) override;
    void ClickPauseSequence(TBuildContext& context, TObjectRow& row) override;
    void EndScoreScript(TBuildContext& context) override;

  private:
    TObjectRows* rows_ = nullptr;
    TObjectPictures* pictures_ = nullptr;
    int lastEntryFrame_ = 0;  // the frame of the last text entry box placed
};

}  // namespace vidlomar
