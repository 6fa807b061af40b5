/*
 * Builds the playback control of a movie and keeps its step buttons current. ControllerStep is the
 * entry: on the first frame it calls BuildController, which loads and measures the pictures, finds
 * the start position and then defines shapes, buttons and progress clips. On later frames it only
 * replaces the buttons kept in stepButtons_, since their labels depend on the frame number. The
 * first frame must therefore come first, as it clears and refills that list. A button's code
 * doubles as its depth in the movie. A false result means that the control does not fit.
 */
#include "playback_controller.h"

#include <algorithm>

#include "build_sprites.h"
#include "build_texts.h"
#include "controller_layout.h"
#include "controller_pictures.h"
#include "controller_scripts.h"
#include "engine/capture_engine.h"
#include "errors.h"
#include "gfx/gfx_lib.h"
#include "marker_actions.h"
#include "program_sounds.h"
#include "strings/string_table.h"
#include "text/text_utils.h"
#include "writer/swf_button.h"

namespace vidlomar {
namespace {

namespace code = controller_code;

// One below the thumb's depth, so that the thumb is drawn over the bar.
constexpr int kBarFrameDepth = 31910;
constexpr int kThumbDepth = 31911;
// Added to a button's code to put its hint on another layer than its up and down pictures, which
// share the plain code.
constexpr int kHintLayerOffset = 10;
// A controller picture larger than this is taken for a damaged one.
constexpr int kMaxPictureSidePx = 4096;

bool IsProgress(const std::string& name) {
    return name == "progress" || name == "progressbar";
}

// The order is the layout order: the bar comes first and the buttons follow one another. A buttons
// style has no rewind button.
std::vector<std::string> ButtonNames(bool buttonsStyle) {
    if (buttonsStyle)
        return {"progressbar", "progress", "back", "play", "pause", "forward", "exit", "info"};
    return {"progressbar", "progress", "rewind", "back", "play",
            "pause",       "forward",  "exit",   "info"};
}

// With only the buttons style, forward becomes a step button while back keeps its plain code;
// `stepButtons` turns both into step buttons. The last return serves "progress", the one name from
// ButtonNames without a branch.
int CodeOf(const std::string& name, bool rebuiltPerFrame, bool stepButtons) {
    if (name == "pause")
        return code::kPause;
    if (name == "play")
        return code::kPlay;
    if (name == "back")
        return stepButtons ? code::kStepBack : code::kBack;
    if (name == "rewind")
        return code::kRewind;
    if (name == "forward")
        return rebuiltPerFrame ? code::kStepForward : code::kForward;
    if (name == "exit")
        return code::kExit;
    if (name == "info")
        return code::kInfo;
    if (name == "progressbar")
        return code::kProgressBar;
    return code::kThumb;
}

// On frame 7 the step forward button gets "8" and the step back button "6"; other buttons have no
// label.
std::string LabelOf(int buttonCode, int frame) {
    if (buttonCode == code::kStepForward)
        return std::to_string(frame + 1);
    if (buttonCode == code::kStepBack)
        return std::to_string(frame - 1);
    return {};
}

// A clip holding only `shapeId` at `innerDepth`, placed as `name`.
void PlaceShapeClip(TSWFLib& swf, int shapeId, int innerDepth, const char* name, int depth) {
    TSWFLib clip;
    clip.PlaceCharacter(shapeId, innerDepth);
    clip.ShowFrame();
    swf.PlaceNamed(name, FinishSprite(swf, clip), depth, Twips(0), Twips(0));
}

// The clip that seeks while the bar is held, and the drag that makes it
// follow the pointer. `barX` is where the bar starts.
void PlaceDragClip(TSWFLib& swf, int barX, int thumbWidthPx, int barWidthPx) {
    TSWFButton start(swf.LowLib());
    start.AddScript(StartDragScript());
    start.WriteDoAction();

    // A bar no wider than the thumb has no travel: one pixel keeps the
    // division defined.
    const int travel = std::max(1, barWidthPx - thumbWidthPx);
    // Frame one carries the drag script and frame two the loop script. A 200 pixel bar at 50 with
    // a 10 pixel thumb gives a travel of 190 and a thumb centre of 55.
    TSWFLib clip;
    TSWFButton script(clip.LowLib());
    script.AddScript(DragScript(travel, barX + thumbWidthPx / 2));
    script.WriteDoAction();
    clip.ShowFrame();
    TSWFButton loop(clip.LowLib());
    loop.AddScript(DragLoopScript());
    loop.WriteDoAction();
    clip.ShowFrame();
    swf.PlaceNamed(kControllerClipName, FinishSprite(swf, clip), kControllerClipDepth,
                   Twips::FromPixels(barX), Twips(0));
}

bool PicturesTooLarge(const TControllerPictures& pictures, const std::vector<std::string>& names,
                      std::string& path) {
    for (const std::string& name : names) {
        for (const TButtonState state :
             {TButtonState::Up, TButtonState::Down, TButtonState::Hint}) {
            const TBitmap* picture = pictures.Picture(name, state);
            if (picture &&
                (picture->Width > kMaxPictureSidePx || picture->Height > kMaxPictureSidePx)) {
                path = pictures.LoadedPath(name, state);
                return true;
            }
        }
    }
    return false;
}

}  // namespace

TPlaybackController::TPlaybackController() : gfx_(std::make_unique<TGFXLib>()) {}

// Defined here because TGFXLib is only declared in the header, and the unique_ptr needs the
// complete type to delete it.
TPlaybackController::~TPlaybackController() = default;

bool TPlaybackController::ControllerStep(TBuildContext& context, bool first, int frame,
                                         bool buttonsStyle, bool stepButtons) {
    const TProjectSettings& project = context.env.engine.Settings().Project();
    // The object can serve several builds, so buttons kept from an earlier one have to go before
    // any of the returns below.
    if (first) {
        stepButtons_.clear();
        if (context.controller.styleMissing)
            context.env.host.ShowMessage(
                BuildText("BuildControllerStyleMissing", project.Playbackstyle));
    }
    if (project.Playbackcontrolpos == 0)
        return true;
    if (first)
        return BuildController(context, frame, buttonsStyle, stepButtons);

    // The step buttons jump by this frame's label.
    TSWFLib& swf = context.output.swf;
    for (const TStepButton& button : stepButtons_) {
        // The old button leaves first, since its successor takes the same depth; the shapes are
        // reused and only the button is defined anew.
        swf.RemoveObject(button.code);
        swf.PlaceCharacter(MakeButton(context, button.shapes, button.code, frame), button.code);
    }
    return true;
}

bool TPlaybackController::BuildController(TBuildContext& context, int frame, bool buttonsStyle,
                                          bool stepButtons) {
    TCaptureEngine& engine = context.env.engine;
    const TProjectSettings& project = engine.Settings().Project();
    TSWFLib& swf = context.output.swf;
    const int movieWidth = context.plan.movieWidthPx;
    const int movieHeight = context.plan.movieHeightPx;

    const std::vector<std::string> names = ButtonNames(buttonsStyle);
    TControllerPictures pictures(engine.Folders().GraphicsFolder(), project.Playbackstyle);
    // A picture that is damaged or too large costs the movie its control, not the build: the user
    // is told and true is returned.
    try {
        pictures.LoadAll(names);
        std::string large;
        if (PicturesTooLarge(pictures, names, large))
            throw TFileError(large, "The picture is larger than a controller button can be");
    } catch (const TFileError& error) {
        context.env.host.ShowMessage(BuildText("BuildControllerDamaged", error.Path()));
        return true;
    }

    // Pass 1: the buttons there are pictures for, and their width.
    std::vector<std::string> used;
    TControllerSpan span;
    // The span has to be complete before the start position can be worked out, hence a pass of its
    // own. The progress pictures add to the width but not to the button count.
    for (const std::string& name : names) {
        const TBitmap* up = pictures.Picture(name, TButtonState::Up);
        if (!up || (IsProgress(name) && !project.ShowProgressBar))
            continue;
        if (!IsProgress(name))
            ++span.buttonCount;
        if (name == "info")
            context.controller.infoScreenWanted = true;
        span.totalWidthPx += up->Width;
        used.push_back(name);
    }
    // A total equal to the movie's width still fits. Otherwise the info screen wish from the loop
    // is withdrawn, as its button will not be placed.
    if (movieWidth < span.totalWidthPx) {
        context.controller.infoScreenWanted = false;
        // Nobody can choose another control in a command-line run: the movie
        // is built whole without one rather than cut after its first frame.
        if (context.env.host.CommandLineRun())
            return true;
        context.env.host.ShowMessage(Str("BuildControllerTooLarge"));
        return false;
    }
    const TBitmap* reference = pictures.Picture("play", TButtonState::Up);
    if (!reference)
        reference = pictures.Picture("forward", TButtonState::Up);
    if (reference) {
        span.buttonWidthPx = reference->Width;
        span.buttonHeightPx = reference->Height;
    }
    const bool vertical = context.controller.verticalController;
    const TControllerStart start =
        ControllerStart(project.Playbackcontrolpos, vertical, span, movieWidth, movieHeight);

    // Pass 2: the pictures, the buttons and the progress clips.
    const bool rebuiltPerFrame = buttonsStyle || stepButtons;
    const TBitmap* thumb = pictures.Picture("progress", TButtonState::Up);
    int x = start.x;
    int y = start.y;
    for (const std::string& name : used) {
        const int buttonCode = CodeOf(name, rebuiltPerFrame, stepButtons);
        // The bar and its thumb both sit at the start, so the thumb lies on the bar, while the
        // buttons use the running position.
        const int px = IsProgress(name) ? start.x : x;
        const int py = IsProgress(name) ? start.y : y;

        const std::string upPath = pictures.LoadedPath(name, TButtonState::Up);
        const bool keyed = buttonsStyle || pictures.TransparentStyle(name);
        const bool bottomRightKey =
            ToUpperAscii(upPath).find("EXITTRANSBUTTON") != std::string::npos;
        const TBitmap& upPicture = *pictures.Picture(name, TButtonState::Up);
        const TPictureShape up =
            DefinePictureShape(swf, *gfx_, upPicture, px, py, keyed, bottomRightKey);
        TButtonShapes shapes{up.id, up.id, 0, up.widthPx, up.heightPx};
        if (const TBitmap* down = pictures.Picture(name, TButtonState::Down))
            shapes.down = DefinePictureShape(swf, *gfx_, *down, px, py, keyed, bottomRightKey).id;
        // At py 100 a 15 pixel high hint goes to 84, which leaves one row free; at py 10 with a 24
        // pixel high button it goes to 35.
        if (const TBitmap* hint = pictures.Picture(name, TButtonState::Hint)) {
            // Above the button, or below it near the top; kept on the stage.
            const int hy = py >= 20 ? py - hint->Height - 1 : py + up.heightPx + 1;
            // In a movie 320 wide, an 80 pixel hint for a button at 300 moves left to 240; one
            // wider than the movie starts at 0.
            const int hx = std::max(0, std::min(px, movieWidth - hint->Width));
            shapes.hint = DefinePictureShape(swf, *gfx_, *hint, hx, hy, false).id;
        }

        if (name == "progressbar") {
            PlaceDragClip(swf, start.x, thumb ? thumb->Width : 0, up.widthPx);
            PlaceShapeClip(swf, up.id, code::kProgressBar, "BarFrame", kBarFrameDepth);
        } else if (name == "progress") {
            PlaceShapeClip(swf, up.id, code::kThumb, "thumb", kThumbDepth);
        }
        // The thumb gets no button and does not move the running position. A vertical control
        // advances by the common button height, a horizontal one by the picture's own width.
        if (buttonCode != code::kThumb) {
            swf.PlaceCharacter(MakeButton(context, shapes, buttonCode, frame), buttonCode);
            if (vertical)
                y += span.buttonHeightPx;
            else
                x += up.widthPx;
        }
        // Kept with their shapes so that later frames need no pictures, which are gone when this
        // method returns.
        if (buttonCode == code::kStepForward || buttonCode == code::kStepBack)
            stepButtons_.push_back({buttonCode, shapes});
    }
    return true;
}

int TPlaybackController::MakeButton(TBuildContext& context, const TButtonShapes& shapes,
                                    int buttonCode, int frame) {
    TSWFLib& swf = context.output.swf;
    TSWFButton button(swf.LowLib());
    if (buttonCode == code::kProgressBar) {
        // The bar shows in its own clip; the button is only where it is held.
        swf.AddButtonRecord(button, true, false, false, false, shapes.up, buttonCode);
        AddControllerActions(button, buttonCode, {}, {});
        // DefineButton2 is the SWF tag that can bind actions to separate mouse events;
        // DefineButton, used for the other buttons, holds a single action list.
        button.WriteDefineButton2();
        return button.CharacterId();
    }
    swf.AddButtonRecord(button, true, false, true, true, shapes.up, buttonCode);
    swf.AddButtonRecord(button, false, true, false, false, shapes.down, buttonCode);
    if (shapes.hint != 0)
        swf.AddButtonRecord(button, false, false, false, true, shapes.hint,
                            buttonCode + kHintLayerOffset);
    if (buttonCode == code::kInfo && !context.output.infoSound)
        context.output.infoSound = LoadProgramSound(context.output, context.env.host, "info.mp3");
    AddControllerActions(button, buttonCode, LabelOf(buttonCode, frame),
                         CloseText(context.plan.target, context.env.state.fullScreenExport));
    button.WriteDefineButton();
    return button.CharacterId();
}

}  // namespace vidlomar
