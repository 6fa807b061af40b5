#pragma once
// TSWFButton: the actions of a button or a frame, and the button's state
// records. Actions come from scripts in the movie's small action language
// (AddScript, see swf_script.cpp) or from one helper per action; labels are
// resolved into branch offsets, and the whole is written once as a DoAction,
// DefineButton or DefineButton2 tag.
//
// Texts given to the button (script text, helper arguments) are UTF-8; the
// records hold them as the movie's code page 1256 bytes. A string longer
// than its action's 16-bit length field can hold is cut to fit. Unknown
// words, missing labels and unknown action codes go to the diagnostics; the
// button is still written, without the actions of unknown codes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "writer/swf_action.h"
#include "writer/swf_diagnostics.h"
#include "writer/swf_low_lib.h"

namespace vidlomar {

// One character of a button in the states it is shown in. No matrix and no
// colour transform: the character sits at the button's origin unchanged.
struct TButtonRecord {
    bool hitTest = false;
    bool down = false;
    bool over = false;
    bool up = false;
    uint16_t characterId = 0;
    uint16_t depth = 0;
};

class TSWFButton {
  public:
    // `diagnostics` may be null: the messages are then dropped.
    explicit TSWFButton(TSWFLowLib& lowLib, TSwfDiagnostics* diagnostics = nullptr);
    TSWFButton(const TSWFButton&) = delete;
    TSWFButton& operator=(const TSWFButton&) = delete;

    // Takes the pending label and conditions, sets offset and length.
    void AddAction(TActionRecord record);
    void AddRecord(const TButtonRecord& record) { records_.push_back(record); }

    // Assembles `text` and appends its actions, then resolves every jump of
    // the button. Throws TConvertError for a non-numeric frame of
    // "gotoframe" or window kind of "url"; the actions before it stay.
    void AddScript(std::string_view text);
    // The same, where an argument written "{N}" as a whole stands for
    // values[N], taken as it is: texts of the user reach the actions intact,
    // whatever commas, parentheses or quotes they hold.
    void AddScript(std::string_view text, const std::vector<std::string>& values);
    // Sets each Jump and If to its label's last action; reports jumps whose
    // label names no action. Helpers' jumps wait for this or AddScript.
    void ResolveJumps();

    void ActionPlay();
    void ActionStop();
    void ActionNextFrame();
    void ActionPreviousFrame();
    void ActionStopSounds();
    void ActionToggleQuality();
    void ActionRestart();
    // Frames counted from 0; the low 16 bits are written.
    void ActionGotoFrame(int frame);
    // GotoFrame2 with the frame taken from the stack.
    void ActionGotoAndStop();
    void ActionGotoAndPlay();
    void ActionGotoLabel(std::string_view label);
    // An empty name returns to the main timeline.
    void ActionSetTarget(std::string_view name);
    void ActionSetTarget2();
    // `windowKind` 0 "_self", 1 "_blank", 2 "_parent", 3 "_top", 4 `target`,
    // any other an empty target.
    void ActionGetURL(std::string_view url, std::string_view target, int windowKind);
    void ActionGetURL2();
    void ActionPush(std::string_view text);
    void ActionJump(std::string_view label);
    void ActionIf(std::string_view label);
    // Every action without arguments (Not, GetVariable, Add, ...).
    void ActionSimple(int code);
    // Names the next action appended.
    void SetPendingLabel(std::string_view label);
    // Starts a DefineButton2 condition group at the next action appended.
    void SetPendingConditions(std::string_view words) { pendingConditions_ = words; }

    void WriteDoAction();
    // Each returns the number of action bytes written; the tag's character
    // id is characterId() afterwards.
    int WriteDefineButton();
    int WriteDefineButton2();

    int CharacterId() const { return characterId_; }
    int ActionBytes() const { return actionBytes_; }
    const std::vector<TActionRecord>& Actions() const { return actions_; }
    const std::vector<TButtonRecord>& Records() const { return records_; }

  private:
    void Report(const std::string& text);
    void ReportUnknownLength(const TActionRecord& record);
    void WriteRecords(bool withColorTransform);
    void WriteCounted(const TActionRecord& record);
    void ExecuteStatement(const std::string& word, const std::vector<std::string>& args,
                          const std::vector<std::string>& values);

    TSWFLowLib& lowLib_;
    TSwfDiagnostics* diagnostics_;
    std::vector<TButtonRecord> records_;
    std::vector<TActionRecord> actions_;
    int actionBytes_ = 0;
    std::string pendingLabel_;
    std::string pendingConditions_;
    int characterId_ = 0;
};

}  // namespace vidlomar
