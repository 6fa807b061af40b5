#pragma once
// A two-frame project named "Demo" (64 x 48, a dark and a light screen), the
// app tests' smallest project that builds into a movie; other names and
// sizes where a test needs several.

#include <algorithm>
#include <string>
#include <vector>

#include "image/bitmap.h"
#include "sample_project_writer.h"

namespace vidlomar::testing {

// Writes it into the home folder `home`; returns its project file.
inline std::string WriteDemoProject(const std::string& home, const std::string& name = "Demo",
                                    int widthPx = 64, int heightPx = 48,
                                    std::vector<sample::TSampleObject> firstFrameObjects = {}) {
    sample::TSampleProject project;
    project.name = name;
    for (const uint8_t shade : {40, 200}) {
        sample::TSampleFrame frame;
        frame.picture = TBitmap(widthPx, heightPx, 24);
        std::fill(frame.picture.Pixels.begin(), frame.picture.Pixels.end(), shade);
        frame.mouseX = shade / 10;
        frame.mouseY = shade / 10;
        if (project.frames.empty())
            frame.objects = firstFrameObjects;
        project.frames.push_back(std::move(frame));
    }
    return sample::WriteSampleProject(home, project);
}

}  // namespace vidlomar::testing
