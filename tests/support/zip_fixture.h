#pragma once
// Archives as a hostile sender makes them: entries whose headers declare
// another size than their data inflates to.

#include <zip.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace vidlomar::testing {

struct ZipFixtureEntry {
    std::string name;
    std::string bytes;
    int64_t declaredSize = -1;  // the size both headers give; -1: the true one
};

// Writes `entries`, deflated, then overwrites the uncompressed size in each
// entry's local and central header with its declared size.
inline void WriteZipFixture(const std::string& path, const std::vector<ZipFixtureEntry>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot create " + path);
    for (const ZipFixtureEntry& entry : entries) {
        zip_source_t* source =
            zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index =
            zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_OVERWRITE);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    }
    if (zip_close(archive) != 0)
        throw std::runtime_error("cannot write " + path);

    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const auto read16 = [&](size_t at) {
        return static_cast<size_t>(static_cast<uint8_t>(bytes[at]) |
                                   static_cast<uint8_t>(bytes[at + 1]) << 8);
    };
    const auto read32 = [&](size_t at) { return read16(at) | read16(at + 2) << 16; };
    const auto write32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    };
    // Local headers follow one another from the start; the central ones
    // follow the last entry's data.
    size_t at = 0;
    for (const ZipFixtureEntry& entry : entries) {
        if (read32(at) != 0x04034b50)
            throw std::runtime_error("no local header in " + path);
        if (entry.declaredSize >= 0)
            write32(at + 22, static_cast<uint32_t>(entry.declaredSize));
        at += 30 + read16(at + 26) + read16(at + 28) + read32(at + 18);
    }
    for (const ZipFixtureEntry& entry : entries) {
        if (read32(at) != 0x02014b50)
            throw std::runtime_error("no central header in " + path);
        if (entry.declaredSize >= 0)
            write32(at + 24, static_cast<uint32_t>(entry.declaredSize));
        at += 46 + read16(at + 28) + read16(at + 30) + read16(at + 32);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace vidlomar::testing
