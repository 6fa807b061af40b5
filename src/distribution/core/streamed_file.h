#pragma once
// A large file written piece by piece beside its target and renamed over it
// only when complete, so memory stays bounded and a failure or a Cancel never
// leaves a half-written file under the target's name.

#include <string>
#include <string_view>

namespace vidlomar {

class TStreamedFile {
  public:
    // Creates the staged file in the target's folder. Throws TFileError.
    explicit TStreamedFile(std::string targetPath);
    // Removes the staged file unless it was committed.
    ~TStreamedFile();
    TStreamedFile(const TStreamedFile&) = delete;
    TStreamedFile& operator=(const TStreamedFile&) = delete;

    // Throws TFileError (a full disk, ...).
    void Write(std::string_view bytes);
    // Flushes to disk and renames over the target. Throws TFileError; the
    // target is then unchanged.
    void Commit();

    const std::string& TargetPath() const { return target_; }

  private:
    std::string target_;
    std::string staged_;
    int fd_ = -1;
    bool committed_ = false;
};

}  // namespace vidlomar
