#pragma once
// What a click box or a text entry box keeps in its row beyond what the
// object timeline reads: its two actions with their texts, its attempts and
// its entry field's settings; and the names its scripts give to its
// sprites, labels and field variable.

#include <cstdint>
#include <string>
#include <string_view>

#include "object_rows.h"

namespace vidlomar {

class TFrames;

// One action of a box (TFrameAction) with what it needs.
struct TBoxAction {
    int action = 0;
    std::string url;     // URL, movie file name or e-mail address
    int window = 0;      // window kind of a URL
    std::string script;  // JavaScript text
    int frame = 0;       // the frame to go to; 0 none
};

struct TBoxFields {
    std::string name;
    TBoxAction onSuccess;  // Action, Transition, URLWin, Parameter, Cursor
    TBoxAction onMiss;     // Action2, URL2, URLWin2, Parameter2, URLWin2
    int mouseX = 0;        // click box: attempts; text entry box: font family
    bool straightPath = false;
    std::string answer;  // the expected answer of a text entry box
    bool caseSensitive = false;
    int fontHeightPx = 0;
    uint32_t textColor = 0;  // 0: the player's default
};

// Reads the fields of `row` from the table; the table's position is restored.
TBoxFields ReadBoxFields(TFrames& frames, const TObjectRow& row);

// The names of one box: a prefix, the frame's FrameID, "_" and the box's
// place among the frame's boxes ("ok12_3"). The separator keeps frame 1's
// 23rd box apart from frame 12's 3rd, as labels are the movie's own.
class TBoxNames {
  public:
    TBoxNames(const TObjectRow& row, int counter)
        : suffix_(std::to_string(row.frameId) + "_" + std::to_string(counter)) {}
    std::string operator()(std::string_view prefix) const { return std::string(prefix) + suffix_; }

  private:
    std::string suffix_;
};

}  // namespace vidlomar
