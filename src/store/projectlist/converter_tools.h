#pragma once
// The outside programs that import a presentation or a PDF as a new project:
// LibreOffice turns a presentation into a PDF and pdftoppm turns the PDF's
// pages into pictures. Both are optional installs, looked up on PATH.

#include <string>
#include <vector>

namespace vidlomar {

struct TConverterTool {
    std::string Program;  // the command looked up on PATH
    std::string Package;  // what to install for it on Debian
};

// The converter's tools in the order they run.
const std::vector<TConverterTool>& ConverterTools();

// The full path of an executable `program` on `searchPath` (":"-separated,
// as PATH), or empty when there is none.
std::string FindProgram(const std::string& program, const std::string& searchPath);

// The tools that cannot be found on $PATH.
std::vector<TConverterTool> MissingConverterTools();

// "Unable to load the presentation converter: ..." naming the missing tools
// and their packages; empty when nothing is missing.
std::string MissingConverterMessage(const std::vector<TConverterTool>& missing);

}  // namespace vidlomar
