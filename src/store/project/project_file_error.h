#pragma once
// A project file whose value cannot be used: a name that would lead out of its
// folder, a frame count beyond what a project holds, text that is no number.
// It names the file and the key ("Folder", "Frame-3/data11", ...).

#include <string>

#include "errors.h"

namespace vidlomar {

class TProjectFileError : public TFileError {
  public:
    TProjectFileError(std::string path, std::string key, const std::string& what)
        : TFileError(std::move(path), what), key_(std::move(key)) {}
    const std::string& Key() const { return key_; }

  private:
    std::string key_;
};

}  // namespace vidlomar
