/*
 * Ties a folder's life to an object, so paths from Path and File hold only while that object
 * lives.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with its content.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vidlomar::testing {

class TempFolder {
  public:
    TempFolder() {
        // mkdtemp fills in the X's in place, so the pattern must be a writable string.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vidlomar-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace vidlomar::testing
