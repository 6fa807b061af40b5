#pragma once
// The per-user values the project work keeps: the rebuild flag and the marks
// of projects closed without saving. Without a registry the rebuild flag reads
// true and nothing is kept.

#include <string>

namespace vidlomar {

class TUserRegistry;

class TUserFlags {
  public:
    // Handed in, not owned; nullptr keeps nothing.
    void SetUserRegistry(TUserRegistry* registry) { registry_ = registry; }

    void SetCompleteRebuild(bool rebuild);
    bool CompleteRebuild() const;  // true when never written
    // The project (a file name or path; its file name names the value) was
    // closed without saving: its thumbnails are stale.
    void MarkClosedUnsaved(const std::string& projectFile);
    void ClearClosedUnsaved(const std::string& projectFile);
    bool WasClosedUnsaved(const std::string& projectFile) const;

  private:
    TUserRegistry* registry_ = nullptr;
};

}  // namespace vidlomar
