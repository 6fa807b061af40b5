#pragma once
// A project's data folder: the frame files, the pictures of image objects and
// the frame audio, in a folder of the program folder named by the project's
// "Folder" key. Only the folder's own files are ever deleted or copied.

#include <string>
#include <string_view>

namespace vidlomar {

// A name a data folder may have: a plain name that is none of the program's
// own folders ("Projects", "images", "graphics", "Preloaders", "Help", letters
// compared without case).
bool IsDataFolderName(std::string_view name);

// Deletes every file of `folder` and then the folder; where a file cannot be
// deleted, the folder is made writable and the delete tried once more.
// Returns false when there is no such folder. Throws TFileError, having deleted
// nothing, when the folder holds sub-folders or is a link; and when a file
// cannot be deleted.
bool RemoveFolderWithFiles(const std::string& folder);

// Copies every file (not sub-folders, not links) of `from` into `to`,
// replacing files of the same name. Throws TFileError.
void CopyFolderFiles(const std::string& from, const std::string& to);

}  // namespace vidlomar
