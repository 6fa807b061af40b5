/*
 * Looks up the command-line programs that the presentation import needs and words the message that
 * lists those not found.
 */
#include "projectlist/converter_tools.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace vidlomar {

const std::vector<TConverterTool>& ConverterTools() {
    static const std::vector<TConverterTool> tools = {
        {"soffice", "libreoffice-impress"},
        {"pdftoppm", "poppler-utils"},
    };
    return tools;
}

std::string FindProgram(const std::string& program, const std::string& searchPath) {
    std::istringstream folders(searchPath);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (folder.empty())
            continue;  // an empty entry would mean the working folder; never trusted
        const std::string path = folder + "/" + program;
        std::error_code error;
        // A folder can also pass the X_OK test, hence the check for a regular file. Errors count
        // as not found, and the search goes on.
        if (std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0)
            return path;
    }
    return {};
}

std::vector<TConverterTool> MissingConverterTools() {
    const char* path = std::getenv("PATH");
    std::vector<TConverterTool> missing;
    for (const TConverterTool& tool : ConverterTools()) {
        // Without PATH the search list is empty, so every tool counts as missing.
        if (FindProgram(tool.Program, path ? path : "").empty())
            missing.push_back(tool);
    }
    return missing;
}

std::string MissingConverterMessage(const std::vector<TConverterTool>& missing) {
    if (missing.empty())
        return {};
    std::string text = "Unable to load the presentation converter: ";
    for (size_t i = 0; i < missing.size(); ++i) {
        text += (i ? ", " : "") + missing[i].Program + " (package " + missing[i].Package + ")";
    }
    // With pdftoppm alone missing the text ends in "pdftoppm (package poppler-utils) is not
    // installed."; two tools are joined by ", ".
    return text + (missing.size() == 1 ? " is not installed." : " are not installed.");
}

}  // namespace vidlomar
