#pragma once
// libjpeg's error manager for the JPEG reader and encoder. A fatal error
// formats its message into `message` and jumps back to `jump`, where the
// caller has called setjmp (libjpeg's error exit must not return); warnings
// and trace messages are dropped, nothing is written to stderr.

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace vidlomar {

struct TJpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Sets up `errors`; the result goes into the libjpeg object's `err`.
jpeg_error_mgr* UseJpegErrors(TJpegErrorManager& errors);

}  // namespace vidlomar
