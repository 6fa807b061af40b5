/*
 * Swaps the process-wide VIDLOMAR_HOME variable in the constructor and puts the earlier value back
 * in the destructor, so code that reads the variable in between works below a throwaway folder.
 * The helpers resolve their relative paths against that folder. Since the environment belongs to
 * the whole process, nested objects must be destroyed in reverse order of creation, or a stale
 * value is left behind.
 */
#pragma once
// A program folder of a test's own: VIDLOMAR_HOME points at a fresh temporary
// folder while the object lives, and the hand-written fixtures of
// tests/store/fixtures can be copied into it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace vidlomar::testing {

class ProjectHome {
  public:
    ProjectHome() {
        // The value is copied into a string before setenv, which may invalidate the pointer from
        // getenv. An unset variable leaves saved_ empty, which differs from one set to "".
        if (const char* old = std::getenv("VIDLOMAR_HOME"))
            saved_ = old;
        ::setenv("VIDLOMAR_HOME", folder_.Path().c_str(), 1);
    }
    ~ProjectHome() {
        if (saved_)
            ::setenv("VIDLOMAR_HOME", saved_->c_str(), 1);
        else
            ::unsetenv("VIDLOMAR_HOME");
    }
    ProjectHome(const ProjectHome&) = delete;
    ProjectHome& operator=(const ProjectHome&) = delete;

    // A path inside the program folder.
    std::string Path(const std::string& relative = "") const {
        // An empty argument gives the folder with a trailing separator. An absolute one would
        // replace the folder, so callers must pass relative paths.
        return (folder_.Path() / relative).string();
    }
    void MakeFolder(const std::string& relative) const {
        std::filesystem::create_directories(folder_.Path() / relative);
    }
    void WriteFile(const std::string& relative, const std::string& bytes) const {
        const auto path = folder_.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, closed at the end of the statement, so the bytes can be read
        // back at once.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::string& relative) const {
        std::ifstream in(folder_.Path() / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool Exists(const std::string& relative) const {
        return std::filesystem::exists(folder_.Path() / relative);
    }
    // Copies fixtures/<name>/* into Projects/.
    void CopyFixture(const std::string& name) const {
        MakeFolder("Projects");
        const std::filesystem::path from = std::filesystem::path(VIDLOMAR_STORE_FIXTURES) / name;
        // copy_file throws when the target exists or the entry is a folder, so fixtures must be
        // flat and a name can be copied once per home.
        for (const auto& entry : std::filesystem::directory_iterator(from))
            std::filesystem::copy_file(entry.path(),
                                       folder_.Path() / "Projects" / entry.path().filename());
    }

  private:
    TempFolder folder_;
    std::optional<std::string> saved_;
};

}  // namespace vidlomar::testing
