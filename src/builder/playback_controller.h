#pragma once
// The playback controller, the loading screen and the info screen of a
// movie, from the pictures of the program's "graphics" and "Preloaders"
// folders. One object serves one build at a time; it keeps the step
// buttons' shapes from the first frame for the frames after it.

#include <memory>
#include <string>
#include <vector>

#include "build_steps.h"

namespace vidlomar {

class TGFXLib;

// The shapes of one controller button: up, down (the up shape when there is
// no down picture) and hint (0 for none), with the up picture's size.
struct TButtonShapes {
    int up = 0;
    int down = 0;
    int hint = 0;
    int widthPx = 0;
    int heightPx = 0;
};

class TPlaybackController final : public TControllerSteps {
  public:
    TPlaybackController();
    ~TPlaybackController() override;

    void LoadingScreen(TBuildContext& context) override;
    bool ControllerStep(TBuildContext& context, bool first, int frame, bool buttonsStyle,
                        bool stepButtons) override;
    void InfoScreen(TBuildContext& context) override;

  private:
    struct TStepButton {
        int code = 0;
        TButtonShapes shapes;
    };
    bool BuildController(TBuildContext& context, int frame, bool buttonsStyle, bool stepButtons);
    int MakeButton(TBuildContext& context, const TButtonShapes& shapes, int code, int frame);

    std::unique_ptr<TGFXLib> gfx_;
    std::vector<TStepButton> stepButtons_;
};

}  // namespace vidlomar
