/*
 * Writes a text entry box into the movie as an edit field, a button that runs a script on Enter,
 * and a short loop of frames in which the movie waits. The script copies the typed text into the
 * movie variable p, compares it with the answer and then either leaves the loop or counts a wrong
 * attempt. Field, script, clips and frame labels find each other through the names of one
 * TBoxNames, so all of them must come from the same instance. PlaceTextEntryBox runs the whole
 * sequence, and its order is the order of the tags in the movie.
 */
#include "text_entry_box.h"

#include <algorithm>

#include "box_actions.h"
#include "box_fields.h"
#include "feedback_sprites.h"
#include "frames/frame_codes.h"
#include "scoring.h"
#include "strings/string_table.h"
#include "writer/swf_button.h"
#include "writer/swf_lib.h"

namespace vidlomar {
namespace {

// The handlers of all text entry boxes share this one depth, so an earlier handler must be removed
// before the next is placed.
constexpr int kEnterHandlerDepth = 32008;
// Puts the hint 50 depths below the box's edit field, so that the typed text is drawn over it.
constexpr int kHintDepthOffset = -50;

// The typed text of field variable %s lower-cased into p, character by
// character: 65-90 and 192-222 but 215 up by 32, 138, 140 and 142 up by 16,
// 159 to 255. It ends at the label endofloop.
constexpr std::string_view kLowerCaseLoop =
    "push(pw); push(%s); getvar; setvar;push(p); push(); setvar; push(i); push(0); setvar; "
    "label(malacky); push(i); getvar;push(pw); getvar; strlength; less; not;if(endofloop); "
    "push(i); push(i); getvar; push(1); add;setvar; push(c); push(pw); getvar; push(i); getvar; "
    "push(1); strextract;chartoascii; setvar; push(64); push(c); getvar; less; push(c);getvar; "
    "push(91); less; and; push(191); push(c); getvar; less;push(c); getvar; push(223); less; "
    "and; push(c); getvar; push(215);equals; not; and; or; not; if(wacky); push(c); push(c); "
    "getvar;push(32); add; setvar; label(wacky); push(c); getvar; push(138);equals; push(c); "
    "getvar; push(140); equals; or; push(c); getvar;push(142); equals; or; not; if(tobaccy); "
    "push(c); push(c); getvar;push(16); add; setvar; label(tobaccy); push(c); getvar; "
    "push(159);equals; not; if(sacky); push(c); push(255); setvar; label(sacky);push(p); "
    "push(p); getvar; push(c); getvar; asciitochar; stradd;setvar; jump(malacky);";

// Names beginning with an underscore are the Flash player's generic device fonts, which it maps to
// fonts of the viewer's machine.
std::string DeviceFontName(int family) {
    switch (family) {
        case 0:
            return "_sans";
        case 1:
            return "_serif";
        case 2:
            return "_typewriter";
        default:
            return "";
    }
}

// Both forms leave the text to compare in p. The lower-casing form leaves its loop by a jump to
// endofloop, a label that the caller has to write straight after this code.
std::string CopyTypedText(const std::string& variable, bool caseSensitive) {
    if (caseSensitive)
        return "push(p); push(" + variable + "); getvar; setvar;";
    std::string loop(kLowerCaseLoop);
    // The loop names the variable once, so one replacement is enough. Without a %s in it, find
    // would return npos and replace would throw.
    loop.replace(loop.find("%s"), 2, variable);
    return loop;
}

// A wrong answer counts an attempt; the last one counts the box as answered
// wrong, resets the attempts, runs the miss action and goes on past the box.
void AppendAttempts(TBoxScript& script, TBuildContext& context, const TObjectRow& box,
                    const TBoxFields& fields, const TBoxNames& names) {
    // The script compares after counting: with a limit of 3, the first two wrong answers give 1 <
    // 3 and 2 < 3 and jump to the attempts-left label, and the third falls through to the miss
    // part.
    const int limit = AttemptLimit(box.frameColour);
    const std::string attemptsLeft = names("or");
    script << CountUp("rt") << CountUp("trt") << "push(rt); getvar; push(" << std::to_string(limit)
           << "); less; if(" << attemptsLeft << ");";
    // A limit of 0 means any number of attempts. The comparison alone would give 1 < 0 and fail
    // the viewer at the first wrong answer, so an unconditional jump goes before the miss part.
    if (limit == 0)
        script << "jump(" << attemptsLeft << ");";
    script << CountUp("wr") << "push(rt); push(0); setvar;";
    const bool toFrame =
        AppendActionScript(script, context, box, fields.onMiss, "gotoLabel(" + names("bb") + ");");
    // A miss action that does not itself lead to a frame would leave the movie in the wait loop,
    // so the script then goes to the label after the box.
    if (!toFrame)
        script << "gotoLabel(" << names("ab") << ");";
    // The endbox label is written by PlaceEnterHandler, so this code works only as part of that
    // script.
    script << "jump(endbox);label(" << attemptsLeft << ");";
}

// A button of nothing to see whose script runs when Enter is pressed.
void PlaceEnterHandler(TBuildContext& context, const TObjectRow& box, const TBoxFields& fields,
                       const TBoxNames& names, const TFeedback& feedback) {
    TSWFLib& swf = context.output.swf;
    TBoxScript script;
    // The condition comes first, as it says on which event the code after it runs.
    script << "conditions(OnEnterPressed);" << CopyTypedText(names("tb"), fields.caseSensitive);
    CheckCarried(context, box, fields.answer);
    // The label is written in both cases, though only the lower-casing loop jumps to it.
    script << "label(endofloop);push(p);getVar;";
    // The answer is lower-cased here, at build time, to match what the loop does to the typed text
    // while the movie plays.
    script.Push(fields.caseSensitive ? fields.answer : LowerCaseAnswer(fields.answer));
    script << "strEquals;Not;If(incorrect);";
    if (feedback.success)
        script << ShowFeedback(names("ok"));
    // A right answer moves to the frame after the box and skips the wrong branch; the rest of its
    // actions follow at afterbox.
    script << "gotoLabel(" << names("ab") << ");jump(afterbox);label(incorrect);";
    if (feedback.failure)
        script << ShowFeedback(names("xx"));
    AppendAttempts(script, context, box, fields, names);
    script << "jump(endbox);label(afterbox);";
    if (box.audioPause)
        script << CountUp("ok");
    // Clears the wrong attempts, so that they do not count against the next box or a second visit
    // to this one.
    script << "push(rt); push(0); setvar;";
    AppendActionScript(script, context, box, fields.onSuccess, "play;");
    script << "label(endbox);play;";

    // A clear pixel for the records: players refuse records of no character.
    const int clear = swf.AddRectangle(0, 0, 1, 1, 0, 0, 1, 0, 0);
    TSWFButton button(swf.LowLib());
    swf.AddButtonRecord(button, true, false, true, true, clear, kEnterHandlerDepth);
    swf.AddButtonRecord(button, false, true, false, false, clear, kEnterHandlerDepth);
    // A DefineButton2 tag holds the records and then the actions, so both are added before the
    // button is written.
    script.AddTo(button);
    button.WriteDefineButton2();
    swf.PlaceCharacter(button.CharacterId(), kEnterHandlerDepth);
}

}  // namespace

// Works on UTF-8 bytes and keeps the length of the text, since the small letters it maps to take
// as many bytes as the capitals.
std::string LowerCaseAnswer(std::string_view answer) {
    std::string lower(answer);
    for (size_t i = 0; i < lower.size(); ++i) {
        const auto byte = static_cast<unsigned char>(lower[i]);
        if (byte >= 'A' && byte <= 'Z') {
            lower[i] = static_cast<char>(byte + 32);
        } else if (byte == 0xC3 && i + 1 < lower.size()) {
            // U+00C0..U+00DE but U+00D7, as UTF-8: C3 80..9E.
            const auto next = static_cast<unsigned char>(lower[i + 1]);
            // É is C3 89 and becomes C3 A9, which is é. The multiplication sign, C3 97, has no
            // small form and stays. A C3 that ends the text is left alone by the length check
            // above.
            if (next >= 0x80 && next <= 0x9E && next != 0x97)
                lower[i + 1] = static_cast<char>(next + 32);
            ++i;
        }
    }
    return lower;
}

int PlaceTextEntryBox(TBuildContext& context, TObjectPictures& pictures, TObjectRows& rows,
                      TObjectRow& box, bool handlerShown) {
    // Returns before the counter moves and before anything is written, so a box off the stage
    // leaves no trace in the movie.
    if (!BoxOnStage(context, box, Str("BuildTextEntryBoxName")))
        return 0;
    TSWFLib& swf = context.output.swf;
    TObjectState& objects = context.objects;
    // Counting up first gives this box a number of its own, which keeps its names apart from those
    // of other boxes.
    const TBoxNames names(box, ++objects.clickBoxCounter);
    const TBoxFields fields = ReadBoxFields(context.env.frames, box);

    // Id 0 means that no font is defined yet. The first box defines it, with the family held in
    // its mouseX field, and later boxes reuse the id.
    if (objects.textEntryFontId == 0) {
        objects.textEntryFontId = swf.NextCharacterId();
        swf.AddDeviceFont(objects.textEntryFontId, DeviceFontName(fields.mouseX), false, false);
    }
    // A depth holds one character at a time, so the old handler has to go before the new one can
    // be placed.
    if (handlerShown)
        swf.RemoveObject(kEnterHandlerDepth);
    // The field is inset by 5 on the left and 1 at the top and made smaller by as much, so right
    // and bottom edges stay: a box at left 100 with width 200 gives a field from 105 to 300. The
    // variable name tb is the one the Enter script reads.
    const int field =
        swf.AddEditText(objects.textEntryFontId, box.Depth(), ClampPosition(box.left + 5),
                        ClampPosition(box.top + 1), ClampSize(box.width - 5),
                        ClampSize(box.height - 1), std::clamp(fields.fontHeightPx, 0, 1000),
                        fields.textColor, "", names("tb"), fields.straightPath);

    const int hint = box.fullColor ? DefineCaption(context, pictures, box) : 0;
    // The clips are made before the handler, whose script shows only those that exist.
    const TFeedback feedback = FeedbackSprites(context, pictures, rows, box, names);
    ScoreInit(context, box);
    if (box.audioPause)
        context.env.state.scoringUsed = true;
    PlaceEnterHandler(context, box, fields, names, feedback);

    box.obMode = TObMode::Shown;
    if (hint != 0)
        swf.PlaceCharacter(hint, box.Depth() + kHintDepthOffset);
    // Ends the frame in which field and handler appear. The next frame gets the label bb and the
    // one after it jumps back there, so playback circles between these two.
    swf.ShowFrame();
    // The movie waits here until the Enter handler goes to the label after the box.
    swf.LowLib().WriteFrameLabel(names("bb"));
    swf.ShowFrame();
    // Serves only to collect an action for a DoAction tag; no button is defined or placed.
    TSWFButton wait(swf.LowLib());
    wait.ActionGotoLabel(names("bb"));
    wait.WriteDoAction();
    swf.ShowFrame();
    // Labels the frame that is built next, so whatever the caller adds after this call appears
    // once the box is done.
    swf.LowLib().WriteFrameLabel(names("ab"));
    return field;
}

}  // namespace vidlomar
