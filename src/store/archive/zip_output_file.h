#pragma once
// A libzip source that writes a new archive straight into one file, which
// must not exist yet; libzip's own file source would draw a temporary name of
// its own, and the callers already write to one and rename it when done.

#include <zip.h>

#include <string>

namespace vidlomar {

// A new source for zip_open_from_source with ZIP_CREATE; null with `error`
// set when out of memory. zip_open_from_source takes it over on success.
zip_source_t* NewZipOutputFile(const std::string& path, zip_error_t* error);

}  // namespace vidlomar
