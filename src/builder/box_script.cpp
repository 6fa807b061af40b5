/*
 * Hands over code and values together, so each "{N}" finds its value.
 */
#include "box_script.h"

#include "writer/swf_button.h"

namespace vidlomar {

void TBoxScript::AddTo(TSWFButton& button) const {
    button.AddScript(text_, values_);
}

}  // namespace vidlomar
