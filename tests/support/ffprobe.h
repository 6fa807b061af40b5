#pragma once
// What ffprobe says of the first audio stream of a file, as key=value fields.

#include <cstdio>
#include <cstdlib>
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

// The length of the first audio stream as ffmpeg decodes it, sample by sample
// (a container's duration of a constant-rate MP3 is only an estimate); 0 when
// ffmpeg fails.
inline double FfmpegDecodedSeconds(const std::string& path) {
    const int rateHz = std::atoi(FfprobeFields(path, "stream=sample_rate")["sample_rate"].c_str());
    if (rateHz <= 0)
        return 0;
    const std::string command =
        "ffmpeg -v error -i '" + path + "' -map 0:a:0 -ac 1 -f s16le - 2>/dev/null";
    size_t bytes = 0;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char block[65536];
        while (const size_t got = std::fread(block, 1, sizeof block, pipe))
            bytes += got;
        if (::pclose(pipe) != 0)
            return 0;
    }
    return static_cast<double>(bytes / 2) / rateHz;
}

}  // namespace vidlomar::testing
