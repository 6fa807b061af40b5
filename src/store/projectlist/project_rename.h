#pragma once
// Renaming a project from the list: the typed name is cleaned of the
// characters a project name may not hold, then the project file and its
// frames table file take the new name. The data folder and the project's
// "Name" key stay as they are.

#include <string>
#include <string_view>

namespace vidlomar {

class TCaptureEngine;
class TMessageSink;

inline constexpr std::string_view kInvalidNameCharacters = "\"*./:;<>?\\|";

struct TCleanedName {
    std::string Name;
    bool Removed = false;  // something was taken out: the user is told
};

// Removes every double quote and every one of * . / : ; < > ? \ |, keeping
// all other characters, control characters included.
TCleanedName CleanProjectName(std::string_view typed);

// Renames the project file `oldProjectFile` (as listed; its caption may be
// shorter than its name, as for "a.b.vqp") to `newName` in the projects
// folder. False, with the message shown through `messages` where the user
// needs one, when the old file is missing, a project of the new name exists,
// the name is empty or no plain name, or the file cannot be renamed. A frames
// table file that cannot follow is left.
bool RenameProject(TCaptureEngine& engine, const std::string& oldProjectFile,
                   std::string_view newName, TMessageSink* messages);

}  // namespace vidlomar
