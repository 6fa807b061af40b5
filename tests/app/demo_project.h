#pragma once
// A two-frame project named "Demo" (64 x 48, a dark and a light screen), the
// app tests' smallest project that builds into a movie.

#include <algorithm>
#include <string>

#include "image/bitmap.h"
#include "sample_project_writer.h"

namespace vidlomar::testing {

// Writes it into the home folder `home`; returns its project file.
inline std::string WriteDemoProject(const std::string& home) {
    sample::TSampleProject project;
    project.name = "Demo";
    for (const uint8_t shade : {40, 200}) {
        sample::TSampleFrame frame;
        frame.picture = TBitmap(64, 48, 24);
        std::fill(frame.picture.Pixels.begin(), frame.picture.Pixels.end(), shade);
        frame.mouseX = shade / 10;
        frame.mouseY = shade / 10;
        project.frames.push_back(std::move(frame));
    }
    return sample::WriteSampleProject(home, project);
}

}  // namespace vidlomar::testing
