#pragma once
// Typed errors of the core. Each carries the context a message needs; the GUI
// turns them into the message box the user sees.

#include <stdexcept>
#include <string>

namespace vidlomar {

// A file could not be read or written.
class TFileError : public std::runtime_error {
  public:
    TFileError(std::string path, const std::string& what)
        : std::runtime_error(what + ": " + path), path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// A text could not be converted to a number (the message names the text).
class TConvertError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace vidlomar
