/*
 * Sets the threshold through mallopt, and compiles to an empty function without glibc.
 */
#include "build_memory.h"

#include <malloc.h>

namespace vidlomar {
namespace {

constexpr int kMmapThreshold = 256 * 1024;

}  // namespace

void FixMmapThresholdForBuilds() {
#ifdef __GLIBC__
    ::mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
#endif
}

}  // namespace vidlomar
