#pragma once
// This process's resident set, from /proc/self/status, in bytes.

#include <cstdint>

namespace vidlomar::bench {

int64_t ResidentBytes();      // VmRSS: now
int64_t ResidentPeakBytes();  // VmHWM: the high-water mark
// Lowers the high-water mark to the resident set of now, so that a later
// peak belongs to what ran since. False where the kernel cannot (before 4.0).
bool ResetResidentPeak();
// Reads every page of the files this process maps (the program and its
// libraries), so that code run for the first time later does not count as
// memory it takes. Returns the bytes touched.
int64_t TouchMappedFiles();

}  // namespace vidlomar::bench
