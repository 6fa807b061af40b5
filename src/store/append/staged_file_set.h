#pragma once
// Files that several changes of a project's data folder write, held beside
// their targets until all of them are ready, then put in place together: a
// failure or a cancel before that leaves every file of the folder as it was.
// A file that a placed one replaced (or a removal took away) is kept aside
// until Finish, so that Revert can still give it back.
//
// Staged files are not flushed one by one; the file system is flushed once
// before they are put in place. Single-threaded. Errors: TFileError.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vidlomar {

class TStagedFileSet {
  public:
    TStagedFileSet() = default;
    // Removes what was staged and not placed; after Place without Finish,
    // reverts.
    ~TStagedFileSet();
    TStagedFileSet(const TStagedFileSet&) = delete;
    TStagedFileSet& operator=(const TStagedFileSet&) = delete;

    // `bytes` are to become the file `target`. A target staged twice takes
    // the later bytes.
    void Stage(const std::string& target, std::string_view bytes);
    // The file `target` is to go (nothing when it is not there by then).
    void StageRemoval(const std::string& target);
    // Drops everything staged so far; only before Place.
    void Discard();
    bool Empty() const { return entries_.empty(); }
    size_t Count() const { return entries_.size(); }

    // Puts every staged file in place. When one cannot be placed, those
    // placed before are taken back and the error is thrown.
    void Place();
    // Gives back what Place replaced or removed. Only between Place and Finish.
    void Revert();
    // Drops the files kept aside; Revert is no longer possible.
    void Finish();

  private:
    struct TEntry {
        std::string target;
        std::string staged;  // empty: a removal
        std::string aside;   // where the old target went; empty when there was none
        bool placed = false;
    };
    void RevertPlaced();
    void RemoveStaged();

    // Finds an entry by its target.
    TEntry* EntryOf(const std::string& target);

    std::vector<TEntry> entries_;
    std::unordered_map<std::string, size_t> byTarget_;
    bool placed_ = false;
    bool finished_ = false;
};

}  // namespace vidlomar
