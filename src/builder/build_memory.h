#pragma once
// How the process's heap serves the movie build's buffers.

namespace vidlomar {

// Fixes glibc's mmap threshold at 256 KiB for the whole process. Frame-sized
// buffers come and go all through a build; glibc raises its threshold to the
// largest block freed and from then on keeps such blocks in the heap, so a
// build would hold megabytes to its end. With a fixed threshold they go back
// to the system when freed. Call once at start-up; does nothing without glibc.
void FixMmapThresholdForBuilds();

}  // namespace vidlomar
