#include "resident_memory.h"

#include <cstdio>
#include <cstring>

namespace vidlomar::bench {

namespace {

// A "Name:   1234 kB" line of the status file; -1 when missing.
int64_t StatusKilobytes(const char* name) {
    std::FILE* file = std::fopen("/proc/self/status", "r");
    if (!file) {
        return -1;
    }
    int64_t value = -1;
    char line[256];
    const size_t length = std::strlen(name);
    while (std::fgets(line, sizeof line, file)) {
        long long kb = 0;
        if (std::strncmp(line, name, length) == 0 && line[length] == ':' &&
            std::sscanf(line + length + 1, "%lld", &kb) == 1) {
            value = kb;
            break;
        }
    }
    std::fclose(file);
    return value;
}

int64_t Bytes(int64_t kb) {
    return kb < 0 ? -1 : kb * 1024;
}

}  // namespace

int64_t ResidentBytes() {
    return Bytes(StatusKilobytes("VmRSS"));
}

int64_t ResidentPeakBytes() {
    return Bytes(StatusKilobytes("VmHWM"));
}

bool ResetResidentPeak() {
    std::FILE* file = std::fopen("/proc/self/clear_refs", "w");
    if (!file) {
        return false;
    }
    const bool written = std::fputs("5", file) >= 0;
    return std::fclose(file) == 0 && written;
}

}  // namespace vidlomar::bench
