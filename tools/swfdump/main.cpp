// swfdump: lists the tags of SWF movies and reports what does not follow
// the format. Usage: swfdump [-v] [-q] FILE|FOLDER...
//   -v  every shape record and action
//   -q  only problems and one summary line per file
// A folder stands for the .swf files in it. Exits 1 when a file has a
// problem or no file was given.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "errors.h"
#include "fs/file_bytes.h"
#include "swf_dump.h"

namespace {

std::vector<std::string> MovieFiles(const std::string& path) {
    if (!std::filesystem::is_directory(path))
        return {path};
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file() && entry.path().extension() == ".swf")
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    vidlomar::swfdump::TDumpOptions options;
    bool quiet = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-v") {
            options.verbose = true;
        } else if (arg == "-q") {
            quiet = true;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "usage: swfdump [-v] [-q] FILE|FOLDER...\n");
            return 2;
        } else {
            for (const std::string& f : MovieFiles(arg))
                files.push_back(f);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "swfdump: no SWF files given\n");
        return 1;
    }
    bool failed = false;
    for (const std::string& file : files) {
        std::string bytes;
        try {
            bytes = vidlomar::ReadFileBytes(file);
        } catch (const vidlomar::TFileError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            failed = true;
            continue;
        }
        const auto result = vidlomar::swfdump::DumpSwf(
            {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, options);
        if (!quiet)
            std::printf("%s\n%s", file.c_str(), result.text.c_str());
        for (const std::string& problem : result.problems)
            std::fprintf(stderr, "%s: problem: %s\n", file.c_str(), problem.c_str());
        if (quiet)
            std::printf("%s: %d tags, %s\n", file.c_str(), result.tagCount,
                        result.problems.empty() ? "ok" : "PROBLEMS");
        failed = failed || !result.problems.empty();
    }
    return failed ? 1 : 0;
}
