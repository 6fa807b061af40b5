#pragma once
// The per-user runtime folder Qt wants in XDG_RUNTIME_DIR. A session without
// one (a host's service, a script, a container) would make Qt warn on every
// start; the program then uses a private folder of its own.

#include <filesystem>
#include <optional>

namespace vidlomar {

// "vidlomar-runtime-<uid>" under `tempFolder`, created with mode 0700 when
// missing. nullopt when what is there is not a folder of this user's (a
// symbolic link, a file, another user's folder) or cannot be made; a folder
// of ours with wider rights is narrowed to 0700.
std::optional<std::filesystem::path> PrivateRuntimeFolder(const std::filesystem::path& tempFolder);

// Sets XDG_RUNTIME_DIR to PrivateRuntimeFolder under the system's temporary
// folder when it is unset or empty; call before Qt starts. Returns whether it
// did. Quiet: when no private folder can be had, Qt's own fallback speaks.
bool UsePrivateRuntimeFolderWhenUnset();

}  // namespace vidlomar
