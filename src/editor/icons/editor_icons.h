#pragma once
// The editor's toolbar icons (SVG, in this library's resources under
// ":/editor/"). Registers them; call before the first use, as often as wished.

namespace vidlomar {

void InitEditorIcons();

}  // namespace vidlomar
