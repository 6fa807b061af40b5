#pragma once
// The resources that ship with the program (sounds, and later caption styles,
// controller pictures, page templates, "scoring.js") are installed read-only;
// on start the program copies into the home folder each one the home folder
// lacks, so the user may change and add to them there.
//
// The shipped folder is found beside the running executable: first the
// installed "<bin>/../share/vidlomar/" (the path from the install's bin
// folder to its data folder, fixed when configured), then the build tree's
// "<build>/bin/../resources/", where the build writes them. Nothing is
// configured by an absolute path, so an installed tree may be moved.

#include <string>
#include <vector>

namespace vidlomar {

// The shipped folder, ending in "/"; empty when neither place exists.
std::string ShippedFolder();

struct TShippedInstall {
    std::vector<std::string> Copied;  // paths relative to the folders, with "/"
    std::vector<std::string> Errors;  // one message per failure, naming the path
};

// Copies every regular file under `shippedFolder` that is missing at the same
// relative path under `homeFolder`, creating the folders on the way. A path
// that exists in the home folder in any form (file, folder, link) is kept
// untouched; links in the shipped folder are skipped. Never throws: a
// failure is recorded and the other files are still copied. A copy appears
// whole or not at all. Not safe against a second copy running at once.
TShippedInstall InstallShippedResources(const std::string& shippedFolder,
                                        const std::string& homeFolder);

}  // namespace vidlomar
