/*
 * Sets up a capture into a temporary program folder, checks the result, and provides core pinning
 * and CPU clocks for the measurements. The constructor points VIDLOMAR_HOME at the folder before
 * it makes the engine, then builds files and capture on that engine. FramesInOrder reads the table
 * and the picture files back through the same objects.
 */
#include "bench_recording.h"

#include <stdlib.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "framefiles/frame_picture_file.h"

namespace vidlomar::bench {

TBenchRecording::TBenchRecording(TScreenSource& screen, int widthPx, int heightPx) {
    char folder[] = "/tmp/vidlomar-capture-bench-XXXXXX";
    // mkdtemp overwrites the X's in place, so the template must be a writable array.
    if (!::mkdtemp(folder))
        throw std::runtime_error("no temporary folder");
    home_ = folder;
    ::setenv("VIDLOMAR_HOME", home_.c_str(), 1);
    engine_ = std::make_unique<TCaptureEngine>();
    table_.Open();
    engine_->Operations().SetFramesTable(&table_);
    engine_->StartNewProject();
    engine_->ApplyNewRecordingDefaults(widthPx);
    files_ = std::make_unique<TFrameFiles>(*engine_);
    capture = std::make_unique<TFrameCapture>(*engine_, *files_, screen);
    capture->SetCaptureRect(widthPx, heightPx, 0, 0);
}

TBenchRecording::~TBenchRecording() {
    // The public capture member is declared first, so default destruction would end it last, after
    // the engine and files it was built on.
    capture.reset();
    files_.reset();
    engine_.reset();
    std::error_code error;
    std::filesystem::remove_all(home_, error);
}

bool TBenchRecording::FramesInOrder(uint32_t frames,
                                    const std::function<uint32_t(const TBitmap&)>& stamp) {
    table_.SetIndexFieldNames("FrameNumber");
    uint32_t n = 0;
    for (table_.First(); !table_.Eof(); table_.Next()) {
        // Counts rows from 1, so IDs 1, 2, 4 fail at the third row.
        ++n;
        if (table_.Field(TFrameField::FrameID).AsInteger() != static_cast<int32_t>(n))
            return false;
        if (stamp(ReadFramePictureFile(files_->FramePicturePath(n))) != n)
            return false;
    }
    return n == frames;
}

TTwoCores::TTwoCores() {
    ::sched_getaffinity(0, sizeof saved_, &saved_);
    cpu_set_t two;
    CPU_ZERO(&two);
    // An allowed set of 2, 5 and 7 yields 2 and 5; a single allowed core yields just that one.
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
        if (CPU_ISSET(cpu, &saved_)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    }
    ::sched_setaffinity(0, sizeof two, &two);
}

TTwoCores::~TTwoCores() {
    ::sched_setaffinity(0, sizeof saved_, &saved_);
}

namespace {

double CpuSeconds(clockid_t clock) {
    timespec t{};
    ::clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

double ProcessCpuSeconds() {
    return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

double ThreadCpuSeconds() {
    return CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

}  // namespace vidlomar::bench
