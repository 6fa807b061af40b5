#pragma once
// One System V shared memory segment attached both here and in the X server
// (MIT-SHM), for screen copies that arrive without passing the socket. Made
// and undone in strict pairs: shmget, shmat, attach on the server ... detach on
// the server, shmdt. The segment is marked for removal as soon as both sides
// hold it, so a crash leaves nothing behind.

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>

namespace vidlomar {

class TX11SharedSegment {
  public:
    // A segment of `bytes` (more than 0) on `connection`, which must outlive it.
    // Throws TX11Error when the system gives no segment or the server cannot
    // attach it (a remote server, another IPC namespace).
    TX11SharedSegment(xcb_connection_t* connection, size_t bytes);
    ~TX11SharedSegment();
    TX11SharedSegment(const TX11SharedSegment&) = delete;
    TX11SharedSegment& operator=(const TX11SharedSegment&) = delete;

    xcb_shm_seg_t Id() const { return id_; }
    const uint8_t* Data() const { return data_; }
    size_t Bytes() const { return bytes_; }

  private:
    xcb_connection_t* connection_;
    size_t bytes_;
    uint8_t* data_ = nullptr;
    xcb_shm_seg_t id_ = 0;
};

}  // namespace vidlomar
