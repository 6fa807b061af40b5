/*
 * Builds a button over an area of the frame and, when the area links to a caption or image, a
 * movie clip that the button's script drives. PlaceRolloverArea looks up the linked row, has its
 * picture defined, wraps that in a clip and then writes the script. Clip and script are tied
 * together only by the instance name, "R" and the target's subFrameId, so both places must form it
 * alike.
 */
#include "rollover_area.h"

#include <string>

#include "build_sprites.h"
#include "engine/capture_engine.h"
#include "frames/frame_codes.h"
#include "object_effects.h"
#include "writer/swf_button.h"
#include "writer/swf_lib.h"

namespace vidlomar {
namespace {

constexpr int kStopAction = 0x07;

// The target's picture: a rollover caption is drawn like a caption, a
// rollover image made like an image. 0 when there is none.
int TargetCharacter(TBuildContext& context, TObjectPictures& pictures, TObjectRow& target) {
    if (target.Is(static_cast<int>(TObjectKind::RolloverCaption)) || target.IsCaption())
        return DefineCaption(context, pictures, target);
    if (target.Is(static_cast<int>(TObjectKind::RolloverImage)) ||
        target.Is(static_cast<int>(TObjectKind::Image)))
        return DefineImage(context, pictures, target);
    return 0;
}

// The clip: stopped and empty in frame 1, the target shown (faded in) and
// stopped, then faded out or hidden and stopped. Returns the frame the
// shown part ends on.
int BuildTargetSprite(TBuildContext& context, TObjectRow& target, int character) {
    TSWFLib& movie = context.output.swf;
    const int depth = target.Depth();
    // The clip has a display list of its own, so the target keeps its own depth inside it, while
    // the finished clip is placed in the movie at that depth + 100.
    TSWFLib sprite;
    TEffects effects(target, sprite);
    sprite.AddSingleAction(kStopAction);
    sprite.ShowFrame();
    sprite.PlaceCharacter(character, depth);
    if (effects.FadesIn())
        effects.FadeInSteps(depth);
    sprite.AddSingleAction(kStopAction);
    sprite.ShowFrame();
    // Taken before the fade-out or hide steps are added, because the exit script needs the end of
    // the shown part and not the end of the clip.
    const int shownEnd = sprite.FrameCount();
    if (effects.FadesOut())
        effects.FadeOutSteps(depth);
    else
        effects.HideStep(depth);
    sprite.AddSingleAction(kStopAction);
    sprite.ShowFrame();
    const int spriteId = FinishSprite(movie, sprite);
    const std::string name = "R" + std::to_string(target.subFrameId);
    movie.PlaceNamed(name, spriteId, depth + 100, Twips(0), Twips(0));
    // Must be the depth used for the placement just above, or the removal would miss the clip.
    context.objects.removals.push_back(depth + 100);
    return shownEnd;
}

// For the name "R7" and `shownEnd` 9, entering the area sends clip R7 to frame 2, the first that
// holds the target, and leaving it sends the clip to frame 9.
std::string RolloverScript(const std::string& name, int shownEnd) {
    return "conditions(IdleToOverUp);push(" + name + "); setTarget2;push(2); gotoAndPlay;" +
           "push(); setTarget2;conditions(OverUpToIdle);push(" + name + "); setTarget2;push(" +
           std::to_string(shownEnd) + "); gotoAndPlay;push(); setTarget2;";
}

}  // namespace

int DefineAreaShape(TSWFLib& swf, const TObjectRow& area) {
    if (area.transparency != 100 && !area.transitionText.empty())
        return DefineHighlightBox(swf, area);
    // A button reacts only where its hit shape lies, so an area without a visible style still
    // needs a rectangle of its size.
    return swf.AddRectangle(ClampPosition(area.left + 3), ClampPosition(area.top + 3),
                            ClampSize(area.width), ClampSize(area.height), 0, 0, 1, 0, 0);
}

void AddAreaRecords(TBuildContext& context, TSWFButton& button, const TObjectRow& area, int shape) {
    TSWFLib& swf = context.output.swf;
    const int depth = area.Depth();
    swf.AddButtonRecord(button, true, true, true, true, shape, depth);
    if (context.env.preferences.VisualClicks) {
        const uint32_t click =
            static_cast<uint32_t>(context.env.engine.Settings().Project().ClickColor);
        const int pressed = swf.AddRectangle(ClampPosition(area.left + 3),
                                             ClampPosition(area.top + 3), ClampSize(area.width),
                                             ClampSize(area.height), click, click, 4, 15, 20);
        swf.AddButtonRecord(button, true, true, false, false, pressed, depth);
    }
}

int PlaceRolloverArea(TBuildContext& context, TObjectPictures& pictures, TObjectRows& rows,
                      TObjectRow& area) {
    TSWFLib& swf = context.output.swf;
    ++context.objects.clickBoxCounter;

    std::string script;
    TObjectRow* target = area.link ? rows.ByUniqueId(*area.link) : nullptr;
    if (target) {
        const int character = TargetCharacter(context, pictures, *target);
        // A linked row that is neither caption nor image has no picture; the script then stays
        // empty, and the button is placed all the same.
        if (character != 0) {
            const int shownEnd = BuildTargetSprite(context, *target, character);
            script = RolloverScript("R" + std::to_string(target->subFrameId), shownEnd);
        }
    }

    const int box = DefineAreaShape(swf, area);
    TSWFButton button(swf.LowLib());
    const int depth = area.Depth();
    AddAreaRecords(context, button, area, box);
    if (!script.empty())
        button.AddScript(script);
    // Records and script have to be complete by now, and the button must be defined before the
    // placement below can refer to its id.
    button.WriteDefineButton2();
    swf.PlaceCharacter(button.CharacterId(), depth);
    return button.CharacterId();
}

}  // namespace vidlomar
