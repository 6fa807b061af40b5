// Writes the shipped resources into the folder named on the command line; the
// build runs it and installs what it writes.

#include <cstdio>
#include <stdexcept>
#include <string>

#include "caption_artwork.h"
#include "controller_artwork.h"
#include "paths/home_folder.h"
#include "shipped_sounds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    try {
        if (!vidlomar::EnsureFolder(argv[1]))
            throw std::runtime_error(std::string("Cannot create the folder ") + argv[1]);
        vidlomar::WriteShippedSounds(argv[1]);
        vidlomar::WriteShippedCaptionStyles(std::string(argv[1]) + "/images");
        vidlomar::WriteShippedControllerArtwork(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "[resources] %s\n", error.what());
        return 1;
    }
    return 0;
}
