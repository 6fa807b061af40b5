#pragma once
// The picture files of image objects in the project folder: reading one, and
// bringing a picture in under a name of its own.

#include <string>
#include <string_view>

#include "image/bitmap.h"

namespace vidlomar {

// The picture file `imageName` of `projectFolder` (ending in "/"): JPEG when
// the name contains ".JPG" in any case, else a bitmap file. Throws TFileError,
// also for a name that is not a plain file name.
TBitmap LoadObjectPicture(const std::string& projectFolder, const std::string& imageName);

// The name under which `bytes` go into `projectFolder`, from `wantedName`:
// the name itself when no file has it or that file holds the same bytes,
// else the name with "-2", "-3" ... before its extension. Characters other
// than ASCII letters, digits, ".", "-" and "_" become "_", and the name is
// kept within the table's 50 characters.
std::string PictureNameFor(const std::string& projectFolder, std::string_view wantedName,
                           std::string_view bytes);

// Writes `bytes` as PictureNameFor says (nothing when that file already holds
// them) and returns the name. Throws TFileError.
std::string PlaceObjectPicture(const std::string& projectFolder, std::string_view wantedName,
                               std::string_view bytes);

// Copies the bitmap or JPEG file `sourcePath` into the project folder.
// Throws TFileError.
std::string ImportObjectPicture(const std::string& projectFolder, const std::string& sourcePath);

// Writes `picture` as a bitmap file named after `baseName`. Throws TFileError.
std::string StoreObjectPicture(const std::string& projectFolder, std::string_view baseName,
                               const TBitmap& picture);

}  // namespace vidlomar
