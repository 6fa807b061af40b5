#pragma once
// Dates in the user's short date format, with four-digit years so that a
// date read back is the date written.

#include "preferences/preferences_file.h"

namespace vidlomar {

TDateCodec LocaleDateCodec();

}  // namespace vidlomar
