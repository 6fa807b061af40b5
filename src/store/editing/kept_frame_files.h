#pragma once
// Versions of a frame's files kept aside so that undo and redo can put back a
// picture an edit rewrote, or the files of a deleted frame that a later frame
// of the same FrameID wrote over. A frame's files are its picture, keystroke
// records and their count, thumbnail and movie cache ("frame" + FrameID +
// ".vqz", ".vqx", ".vxq", ".vqy", ".vqq") and its audio ("Frame" + FrameID +
// ".mp3" or ".wav").
//
// Copies are hard links where the file system allows, so keeping costs no
// space until the frame's file is replaced; that relies on every writer of
// these files replacing them (a new file renamed over the old, as
// WriteFileAtomically does), never writing into them. Where a link cannot be
// made the file is copied.
//
// Errors: TFileError naming the file. Single-threaded.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vidlomar {

// The names of frame `frameId`'s files in a data folder, without the folder.
std::vector<std::string> FrameFileNamesOf(int32_t frameId);

// Removes frame `frameId`'s files from `dataFolder` (ending in "/"); files
// that are not there are no error. TFileError when one cannot be removed.
void RemoveFrameFiles(const std::string& dataFolder, int32_t frameId);

// A frame's files as they were when kept. The kept copies go with it.
class TKeptFrameFiles {
  public:
    ~TKeptFrameFiles();
    TKeptFrameFiles(const TKeptFrameFiles&) = delete;
    TKeptFrameFiles& operator=(const TKeptFrameFiles&) = delete;

    int32_t FrameId() const { return frameId_; }
    // How many of the frame's files there were.
    size_t FileCount() const;
    // Makes the frame's files in `dataFolder` what they were: each kept file
    // replaces the frame's (never half-written), a file that was not there is
    // removed.
    void PutBack(const std::string& dataFolder) const;

  private:
    friend class TFrameFileStore;
    explicit TKeptFrameFiles(int32_t frameId) : frameId_(frameId) {}

    int32_t frameId_;
    // Each name with its kept copy, or an empty path where there was none.
    std::vector<std::pair<std::string, std::string>> files_;
};

class TFrameFileStore {
  public:
    // `folder` is made when first needed; it goes, with whatever is in it,
    // when the store does. Kept files must not outlive the store.
    explicit TFrameFileStore(std::string folder);
    ~TFrameFileStore();
    TFrameFileStore(const TFrameFileStore&) = delete;
    TFrameFileStore& operator=(const TFrameFileStore&) = delete;

    // Frame `frameId`'s files in `dataFolder` (ending in "/") as they are now.
    std::shared_ptr<const TKeptFrameFiles> Keep(const std::string& dataFolder, int32_t frameId);

    // A store folder of this process inside `homeFolder`, which must be on
    // the same file system as the data folders for the links to work.
    static std::string FolderIn(const std::string& homeFolder);
    // Removes the store folders that processes which are gone left in
    // `homeFolder` (a program killed with its history).
    static void RemoveStaleFolders(const std::string& homeFolder);

  private:
    std::string folder_;
    bool made_ = false;
    uint64_t kept_ = 0;
};

}  // namespace vidlomar
