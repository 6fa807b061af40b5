/*
 * Replaces two handlers of libjpeg's standard error manager so that a fatal error jumps back to
 * the caller with its message.
 */
#include "gfx/jpeg_errors.h"

namespace vidlomar {
namespace {

void ErrorExit(j_common_ptr info) {
    // The cast holds because base is the first member.
    auto* errors = reinterpret_cast<TJpegErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void DropMessage(j_common_ptr, int) {}

}  // namespace

jpeg_error_mgr* UseJpegErrors(TJpegErrorManager& errors) {
    jpeg_error_mgr* manager = jpeg_std_error(&errors.base);
    errors.base.error_exit = ErrorExit;
    errors.base.emit_message = DropMessage;
    return manager;
}

}  // namespace vidlomar
