#pragma once
// A ZIP archive of files on disk and bytes in memory, through libzip. The
// files are read only while the archive is written, one after the other, so
// archives of large files take bounded memory; libzip writes beside the
// target and renames over it, so a failure or a Cancel leaves no archive.

#include <functional>
#include <string>
#include <vector>

namespace vidlomar {

struct TZipEntry {
    std::string name;        // UTF-8, "/" between folders
    std::string sourcePath;  // the file to store; empty: `bytes`
    std::string bytes;
    bool compress = true;  // deflated, else stored as it is
};

// The share of the archive written so far (0 to 1); false cancels.
using TZipProgress = std::function<bool(double done)>;

// Writes `entries` into the archive at `zipPath`, replacing a file there only
// once it is whole. False when `progress` cancelled. Throws TFileError when a
// file cannot be read or the archive cannot be written.
bool WriteZipPackage(const std::string& zipPath, const std::vector<TZipEntry>& entries,
                     const TZipProgress& progress = {});

}  // namespace vidlomar
