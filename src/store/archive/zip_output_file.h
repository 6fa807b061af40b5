#pragma once
// A libzip source that writes a new archive straight into one file, which
// must not exist yet. libzip's own file source writes to a temporary name it
// draws from the system's cryptographic random source, which loads and sets up
// a whole cryptography library (megabytes of memory) for one number; our
// callers already write to a name of their own and rename it when done.

#include <zip.h>

#include <string>

namespace vidlomar {

// A new source for zip_open_from_source with ZIP_CREATE; null with `error`
// set when out of memory. zip_open_from_source takes it over on success.
zip_source_t* NewZipOutputFile(const std::string& path, zip_error_t* error);

}  // namespace vidlomar
