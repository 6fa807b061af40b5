/*
 * Splits a result code into four bytes, lowest first, so 0x80004004 is written as 04 40 00 80 on
 * any machine.
 */
#include "command_line/result_code_file.h"

#include "bytes/little_endian.h"
#include "fs/file_bytes.h"

namespace vidlomar {

void WriteResultCodeFile(const std::string& path, int32_t code) {
    const auto bits = static_cast<uint32_t>(code);
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    WriteFileAtomically(path, bytes);
}

}  // namespace vidlomar
