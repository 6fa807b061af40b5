/*
 * Loads one sound of the program folder for the movie being built, turning the failures it handles
 * into a null pointer that callers must check.
 */
#include "program_sounds.h"

#include "build_texts.h"
#include "errors.h"
#include "paths/home_folder.h"

namespace vidlomar {

std::unique_ptr<TSWFSound> LoadProgramSound(TBuildOutput& output, TBuildHost& host,
                                            const std::string& name) {
    auto sound = std::make_unique<TSWFSound>(output.swf.LowLib(), output.soundAccess);
    try {
        if (sound->LoadFile(HomeFolder() + name) == TSWFSound::kNoSound)
            return nullptr;
    } catch (const TFileError&) {
        // An unreadable file is skipped silently; only a wrong format is reported to the host.
        return nullptr;
    } catch (const TSwfSoundFormatError& error) {
        host.ShowMessage(BuildText("BuildSoundNotMp3", error.FileName()));
        return nullptr;
    }
    return sound;
}

}  // namespace vidlomar
