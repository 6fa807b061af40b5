#pragma once
// The sounds of the program folder a movie plays: the click and key sounds
// and the info screen's sound.

#include <memory>
#include <string>

#include "build_context.h"

namespace vidlomar {

// The sound `name` of the program folder as a DefineSound, or none when it
// cannot be loaded; one that is no MP3 is left out with a message.
std::unique_ptr<TSWFSound> LoadProgramSound(TBuildOutput& output, TBuildHost& host,
                                            const std::string& name);

}  // namespace vidlomar
