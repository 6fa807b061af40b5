#pragma once
// What the capture benchmarks share: a recording of the whole screen into a
// program folder of its own over a screen source, the process held to two
// cores, and the process's CPU time.

#include <sched.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "capture/frame_capture.h"
#include "engine/capture_engine.h"
#include "framefiles/frame_files.h"
#include "frames/frames.h"

namespace vidlomar::bench {

// A recording of a widthPx × heightPx screen from `screen` into a program
// folder of its own (VIDLOMAR_HOME), removed afterwards.
class TBenchRecording {
  public:
    TBenchRecording(TScreenSource& screen, int widthPx, int heightPx);
    ~TBenchRecording();
    TBenchRecording(const TBenchRecording&) = delete;
    TBenchRecording& operator=(const TBenchRecording&) = delete;

    // Whether every frame's row and picture is there, in capture order: the
    // table's frames are numbered 1 to `frames` and `stamp` reads n from the
    // picture of frame n.
    bool FramesInOrder(uint32_t frames, const std::function<uint32_t(const TBitmap&)>& stamp);

    std::unique_ptr<TFrameCapture> capture;

  private:
    std::string home_;
    TFrames table_;
    std::unique_ptr<TCaptureEngine> engine_;
    std::unique_ptr<TFrameFiles> files_;
};

// The calling thread and the threads it starts on the first two of its cores
// (CPUs 0 and 1 of an unrestricted process, as "taskset -c 0,1"), while it lives.
class TTwoCores {
  public:
    TTwoCores();
    ~TTwoCores();
    TTwoCores(const TTwoCores&) = delete;
    TTwoCores& operator=(const TTwoCores&) = delete;

  private:
    cpu_set_t saved_{};
};

// CPU time of the whole process (every thread), and of the calling thread.
double ProcessCpuSeconds();
double ThreadCpuSeconds();

}  // namespace vidlomar::bench
