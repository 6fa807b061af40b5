/*
 * Reads and resets the kernel's memory accounting for the calling process through /proc. Both
 * readings share one lookup in the status file, and a figure that cannot be read comes back as -1,
 * so callers that subtract readings must allow for it.
 */
#include "resident_memory.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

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
        // The colon test makes the whole key match, not just its beginning; it stays inside the
        // string because the first `length` characters are already known to be equal.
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
    // Keeps -1 from turning into -1024; 1234 kB gives 1263616.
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
    // The write is buffered, so a refusal by the kernel may show only at fclose, which comes first
    // here to close the file in either case.
    return std::fclose(file) == 0 && written;
}

int64_t TouchMappedFiles() {
    std::ifstream maps("/proc/self/maps");
    int64_t touched = 0;
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, permissions, offset, device;
        long long inode = 0;
        fields >> range >> permissions >> offset >> device >> inode;
        // Readable, private file mappings; not devices or anonymous memory.
        if (inode == 0 || permissions.size() < 4 || permissions[0] != 'r' ||
            permissions[3] != 'p') {
            continue;
        }
        const size_t dash = range.find('-');
        // The range is hexadecimal with an exclusive end: 1000-3000 is read at 1000 and 2000 and
        // adds 8192 bytes.
        const uintptr_t from = std::stoull(range.substr(0, dash), nullptr, 16);
        const uintptr_t to = std::stoull(range.substr(dash + 1), nullptr, 16);
        // Volatile keeps the compiler from dropping reads whose values nobody uses.
        volatile uint8_t sink = 0;
        for (uintptr_t page = from; page < to; page += 4096) {
            sink = sink + *reinterpret_cast<const volatile uint8_t*>(page);
        }
        touched += static_cast<int64_t>(to - from);
    }
    return touched;
}

}  // namespace vidlomar::bench
