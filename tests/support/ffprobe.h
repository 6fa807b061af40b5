#pragma once
// What ffprobe says of the first audio stream of a file, as key=value fields.

#include <cstdio>
#include <map>
#include <string>

namespace vidlomar::testing {

// `entries` as ffprobe's -show_entries takes them; empty when ffprobe fails.
inline std::map<std::string, std::string> FfprobeFields(const std::string& path,
                                                        const std::string& entries) {
    const std::string command = "ffprobe -v error -select_streams a:0 -show_entries " + entries +
                                " -of default=nw=1 '" + path + "'";
    std::map<std::string, std::string> values;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, pipe)) {
            const std::string text(line);
            const size_t equals = text.find('=');
            if (equals != std::string::npos) {
                values[text.substr(0, equals)] =
                    text.substr(equals + 1, text.find('\n') - equals - 1);
            }
        }
        ::pclose(pipe);
    }
    return values;
}

}  // namespace vidlomar::testing
