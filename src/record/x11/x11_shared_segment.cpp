#include "x11/x11_shared_segment.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "x11/x11_connection.h"

namespace vidlomar {

TX11SharedSegment::TX11SharedSegment(xcb_connection_t* connection, size_t bytes)
    : connection_(connection), bytes_(bytes) {
    const int shmId = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (shmId < 0)
        throw TX11Error("No shared memory segment of " + std::to_string(bytes) +
                        " bytes: " + std::strerror(errno));
    void* address = ::shmat(shmId, nullptr, SHM_RDONLY);
    if (address == reinterpret_cast<void*>(-1)) {
        const int error = errno;
        ::shmctl(shmId, IPC_RMID, nullptr);
        throw TX11Error(std::string("The shared memory segment cannot be mapped: ") +
                        std::strerror(error));
    }
    id_ = xcb_generate_id(connection_);
    xcb_generic_error_t* error = xcb_request_check(
        connection_, xcb_shm_attach_checked(connection_, id_, static_cast<uint32_t>(shmId), 0));
    // Both sides hold the segment now (or never will): it goes with the last detach.
    ::shmctl(shmId, IPC_RMID, nullptr);
    if (error || xcb_connection_has_error(connection_)) {
        const int code = error ? error->error_code : 0;
        std::free(error);
        ::shmdt(address);
        throw TX11Error("The X server cannot attach the shared memory segment (error " +
                        std::to_string(code) + ")");
    }
    data_ = static_cast<uint8_t*>(address);
}

TX11SharedSegment::~TX11SharedSegment() {
    xcb_shm_detach(connection_, id_);
    xcb_flush(connection_);
    ::shmdt(data_);
}

}  // namespace vidlomar
