#pragma once
// TEffects: the fades of an object inside a movie clip, one SWF frame per
// step, for one object row and the clip's writer.

#include "object_rows.h"

namespace vidlomar {

class TSWFLib;

class TEffects {
  public:
    TEffects(const TObjectRow& row, TSWFLib& swf) : row_(row), swf_(swf) {}

    bool FadesIn() const { return row_.FadesIn(); }
    bool FadesOut() const { return row_.FadesOut(); }
    // Each moves the object at `depth` with an alpha add term and ends the
    // frame: four frames from nearly clear to opaque, four to clear, or one
    // frame that hides it.
    void FadeInSteps(int depth);
    void FadeOutSteps(int depth);
    void HideStep(int depth);

  private:
    void Step(int depth, int alphaAdd);

    const TObjectRow& row_;
    TSWFLib& swf_;
};

}  // namespace vidlomar
