#pragma once
// A file written beside its target and renamed over it only when asked, so
// that several files can be written first and put in place afterwards: a
// crash or a full disk before the renames leaves every old file whole.

#include <string>
#include <string_view>

namespace vidlomar {

class TStagedFile {
  public:
    // Writes `bytes` to a new file in the target's folder and flushes it to
    // disk. Throws TFileError, leaving nothing behind.
    TStagedFile(std::string targetPath, std::string_view bytes);
    // Removes the staged file unless it was committed.
    ~TStagedFile();
    TStagedFile(const TStagedFile&) = delete;
    TStagedFile& operator=(const TStagedFile&) = delete;

    // Renames the staged file over the target. Throws TFileError; the target
    // is then unchanged.
    void Commit();

    const std::string& TargetPath() const { return target_; }

  private:
    std::string target_;
    std::string staged_;
    bool committed_ = false;
};

}  // namespace vidlomar
