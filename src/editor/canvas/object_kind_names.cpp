/*
 * Turns a row's integer type into display text by choosing a key for Text, which is called afresh
 * on each call.
 */
#include "canvas/object_kind_names.h"

#include "frames/frame_codes.h"
#include "strings/ui_text.h"

namespace vidlomar {

QString ObjectKindName(int type) {
    switch (static_cast<TObjectKind>(type)) {
        case TObjectKind::HighlightBox:
            return Text("KindHighlightBox");
        case TObjectKind::Image:
            return Text("KindImage");
        case TObjectKind::ClickBox:
            return Text("KindClickBox");
        case TObjectKind::Caption:
            return Text("KindCaption");
        case TObjectKind::TextEntryBox:
            return Text("KindTextEntryBox");
        case TObjectKind::RolloverCaption:
            return Text("KindRolloverCaption");
        case TObjectKind::RolloverImage:
            return Text("KindRolloverImage");
        case TObjectKind::RolloverArea:
            return Text("KindRolloverArea");
    }
    // The switch has no default, so a value that matches no case leaves it and gets this general
    // name instead of failing.
    return Text("KindObject");
}

}  // namespace vidlomar
