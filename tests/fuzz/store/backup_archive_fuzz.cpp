// Any bytes as a backup or plug-in archive, restored into a fresh temporary
// folder both as the plug-in install and as a project restore does it. A
// refused archive is a TArchiveError (or a TFileError); whatever happens,
// nothing is written outside that folder, no link or sub-folder is made, and
// a refused restore leaves nothing behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "archive/backup_archive.h"
#include "engine/capture_engine.h"
#include "errors.h"
#include "projectlist/project_backup.h"

using namespace vidlomar;
namespace fs = std::filesystem;

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// True when `folder` holds only regular files, none of them links.
bool OnlyPlainFiles(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.is_symlink())
            return false;
    }
    return true;
}

// The names directly in `folder`.
size_t CountIn(const fs::path& folder) {
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        (void)entry;
        ++count;
    }
    return count;
}

class TScratch {
  public:
    TScratch() {
        std::string pattern = (fs::temp_directory_path() / "vidlomar-archive-fuzz-XXXXXX").string();
        Require(::mkdtemp(pattern.data()) != nullptr);
        root_ = pattern;
    }
    ~TScratch() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& Root() const { return root_; }

  private:
    fs::path root_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TScratch scratch;
    const fs::path root = scratch.Root();
    const std::string archive = (root / "input.sqz").string();
    std::ofstream(archive, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const fs::path target = root / "target";
    const fs::path home = root / "home";
    fs::create_directories(target);
    fs::create_directories(home);

    // As a plug-in: into one folder.
    bool restored = true;
    try {
        RestoreBackupArchive(archive, target.string());
    } catch (const TArchiveError&) {
        restored = false;
    }
    Require(OnlyPlainFiles(target));
    Require(restored || fs::is_empty(target));
    Require(CountIn(root) == 3);  // the archive, the target, the home; no staging left

    // As a project: a new data folder and the projects folder of a program
    // folder inside the scratch folder.
    ::setenv("VIDLOMAR_HOME", home.c_str(), 1);
    TCaptureEngine engine;
    restored = true;
    try {
        RestoreProjectBackup(engine, archive);
    } catch (const TArchiveError&) {
        restored = false;
    } catch (const TFileError&) {
        restored = false;
    }
    ::unsetenv("VIDLOMAR_HOME");
    Require(CountIn(root) == 3);
    Require(!restored || CountIn(home) == 2);  // the projects folder and the new data folder
    for (const auto& entry : fs::directory_iterator(home)) {
        Require(entry.is_directory() && !entry.is_symlink() && OnlyPlainFiles(entry.path()));
        if (!restored)
            Require(entry.path().filename() == "Projects" && fs::is_empty(entry.path()));
    }
    return 0;
}
