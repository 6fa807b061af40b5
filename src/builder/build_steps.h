#pragma once
// The steps the frame loop calls at fixed points and that other parts of the
// builder fill in: the objects placed on a frame, and the controller with the
// loading and info screens. The defaults add nothing, so a movie of frames
// without objects and without a controller is complete with them.

#include "build_context.h"

namespace vidlomar {

struct TObjectRow;
class TObjectRows;
struct TObjectPictures;

// The interactive objects the object timeline places and removes: click
// boxes, text entry boxes and their scoring. The defaults place nothing, so
// a frame's other objects still show.
class TInteractionSteps {
  public:
    virtual ~TInteractionSteps() = default;
    // The build's object rows and what draws their pictures, before the
    // first frame's objects are placed.
    virtual void UseObjects(TObjectRows& /*rows*/, TObjectPictures& /*pictures*/) {}
    // Defines the click box's button and places it at the row's depth;
    // returns its id (0: none).
    virtual int PlaceClickBox(TBuildContext& /*context*/, TObjectRow& /*row*/) { return 0; }
    // Defines and places the entry field; returns its id (0: none).
    virtual int PlaceTextEntryBox(TBuildContext& /*context*/, TObjectRow& /*row*/) { return 0; }
    // A click box that pauses the movie leaves the screen.
    virtual void ClickPauseSequence(TBuildContext& /*context*/, TObjectRow& /*row*/) {}
    // After the last frame when some object scored answers.
    virtual void EndScoreScript(TBuildContext& /*context*/) {}
};

class TObjectTimeline {
  public:
    virtual ~TObjectTimeline() = default;
    // At the start of frame `frame`: per-frame counters of click boxes and the like.
    virtual void StartFrame(TBuildContext& /*context*/, int /*frame*/) {}
    // The walk over the object rows of frame `frame` in one timeline step; `tenths` is
    // the step's time in tenths of the frame's duration.
    virtual void WalkObjects(TBuildContext& /*context*/, int /*frame*/, bool /*timeUp*/,
                             int /*tenths*/) {}
    // After the last frame when some object scored answers.
    virtual void EndScoreScript(TBuildContext& /*context*/) {}
};

class TControllerSteps {
  public:
    virtual ~TControllerSteps() = default;
    virtual void LoadingScreen(TBuildContext& /*context*/) {}
    // Builds or updates the controller; false when it does not fit the
    // movie (the build is then cancelled). Frame -1: once, for the movie.
    virtual bool ControllerStep(TBuildContext& /*context*/, bool /*first*/, int /*frame*/,
                                bool /*buttonsStyle*/, bool /*stepButtons*/) {
        return true;
    }
    virtual void InfoScreen(TBuildContext& /*context*/) {}
};

// One timeline step of frame `frame`: the objects, then the keystroke images and
// the pointer.
void ObjectTimelineStep(TBuildContext& context, int frame, bool timeUp);

}  // namespace vidlomar
