#pragma once
// File and folder names that come from files written elsewhere (a restored
// backup, a shared project) are outside input: before such a name is joined to
// a folder it must name something inside that folder.

#include <string_view>

namespace vidlomar {

// True for a single, non-empty name: no "/" or "\" (files from the old system
// used "\" as a separator), not "." or "..", no control characters.
bool IsPlainFileName(std::string_view name);

}  // namespace vidlomar
