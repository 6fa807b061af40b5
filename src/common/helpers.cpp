/*
 * Small independent conversions: rounding and DPI scaling, number parsing, operating system
 * version names, and the size of a bitmap file taken from its header. The parsers throw
 * TConvertError quoting the text they were given, and the bitmap reader throws TFileError.
 */
#include "helpers.h"

#include <sys/utsname.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "errors.h"
#include "fs/file_bytes.h"
#include "text/text_utils.h"

namespace vidlomar {

// Works from the floor, so negative values follow the same rule: 2.5 gives 2, 3.5 gives 4, and
// -2.5 has floor -3, which is odd, and gives -2. The result must fit an int.
int RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    double result = floor;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0.0))
        result = floor + 1;
    return static_cast<int>(result);
}

int ScaleForDpi(int pixels, int screenDpi) {
    // Only 120 DPI scales; any other value returns the pixels unchanged. 10 becomes 12.5 and
    // rounds to 12, 30 becomes 37.5 and rounds to 38.
    return screenDpi == 120 ? RoundHalfEven(pixels * 1.25) : pixels;
}

double ParseDotFloat(std::string_view text, char separator) {
    std::string work(text);
    if (separator != '.') {
        // Turns only the last '.' into the separator and never looks at the first character. With
        // ',' as separator "1.5" becomes "1,5".
        for (size_t i = work.size(); i-- > 1;) {
            if (work[i] == '.') {
                work[i] = separator;
                break;
            }
        }
    }
    // The locale rules: digits, one separator, an optional exponent.
    std::string canonical(Trim(work));
    if (separator != '.') {
        // A '.' still present was not the last one: "1.2.3" has become "1.2,3" and is refused.
        if (canonical.find('.') != std::string::npos) {
            throw TConvertError("'" + std::string(text) + "' is not a valid floating point value");
        }
        // from_chars knows only '.' whatever the locale, so separators are turned back. "1,2.5"
        // ends up as "1.2.5", where parsing stops after "1.2" and the end check below refuses it.
        for (char& c : canonical) {
            if (c == separator)
                c = '.';
        }
    }
    // from_chars does not accept a leading plus sign.
    if (!canonical.empty() && canonical.front() == '+')
        canonical.erase(0, 1);
    double value = 0;
    const char* begin = canonical.data();
    const char* end = begin + canonical.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (canonical.empty() || ec != std::errc() || ptr != end) {
        throw TConvertError("'" + std::string(text) + "' is not a valid floating point value");
    }
    return value;
}

double ParseDotFloat(std::string_view text) {
    const lconv* conv = std::localeconv();
    // Uses the first byte of the locale's decimal point, or '.' when the locale names none.
    const char separator =
        (conv && conv->decimal_point && *conv->decimal_point) ? *conv->decimal_point : '.';
    return ParseDotFloat(text, separator);
}

int StrToIntOrZero(std::string_view text) {
    // Only an empty text counts as zero; text that is not a number still throws.
    if (text.empty())
        return 0;
    const auto value = ParseIntegerText(text);
    if (!value)
        throw TConvertError("'" + std::string(text) + "' is not a valid integer value");
    return *value;
}

std::string WindowsVersionName(const TOsVersionRecord& v) {
    // Stays "-" for a version not listed below, and the build is appended all the same: NT 5.1
    // build 2600 gives "XP.2600", NT 6.1 build 7601 gives "-.7601".
    std::string name = "-";
    switch (v.Platform) {
        case TOsPlatform::Win32s:
            name = "3.11";
            break;
        case TOsPlatform::Windows9x:
            if (v.Minor == 0) {
                name = "95";
            } else if (v.Minor == 10) {
                // The letter is looked for in the second character, so the length is tested first.
                name = (v.ServicePack.size() >= 2 && v.ServicePack[1] == 'A') ? "98SE" : "98";
            } else if (v.Minor == 90) {
                name = "Me";
            }
            break;
        case TOsPlatform::NT:
            if (v.Major == 3 || v.Major == 4) {
                name = "NT" + std::to_string(v.Major) + "." + std::to_string(v.Minor);
            } else if (v.Major == 5 && v.Minor == 0) {
                name = "2000";
            } else if (v.Major == 5 && v.Minor == 1) {
                name = "XP";
            }
            break;
        case TOsPlatform::Other:
            break;
    }
    return name + "." + std::to_string(v.Build);
}

TOsVersionRecord CurrentOsVersion() {
    TOsVersionRecord record;
    utsname info{};
    if (::uname(&info) == 0) {
        // "6.1.0-18-amd64": major, minor and the third number as the build.
        int* parts[] = {&record.Major, &record.Minor, &record.Build};
        const char* p = info.release;
        for (int* part : parts) {
            char* end = nullptr;
            *part = static_cast<int>(std::strtol(p, &end, 10));
            // Stops at the first part not followed by a dot, leaving later fields as they were.
            // "6.1-rc1" sets major 6 and minor 1 and never reaches the build.
            if (end == p || *end != '.')
                break;
            p = end + 1;
        }
    }
    return record;
}

TBitmapSize BitmapSizeOfFile(const std::string& path) {
    // 26 bytes reach just past the height field of the longer header form. The zero fill and the
    // got checks cover shorter files.
    unsigned char header[26] = {};
    const std::string head = TReadableFile(path).Read(0, sizeof header);
    std::memcpy(header, head.data(), head.size());
    const size_t got = head.size();
    // Both readers take the low byte first: bytes 0x40 0x01 give 320.
    const auto u16 = [&](int at) { return header[at] | (header[at + 1] << 8); };
    const auto i32 = [&](int at) {
        return static_cast<int32_t>(static_cast<uint32_t>(header[at]) | (header[at + 1] << 8) |
                                    (header[at + 2] << 16) |
                                    (static_cast<uint32_t>(header[at + 3]) << 24));
    };
    // 18 bytes are needed because the info header's size field occupies bytes 14 to 17.
    if (got < 18 || header[0] != 'B' || header[1] != 'M')
        throw TFileError(path, "Not a bitmap file");
    const int infoSize = i32(14);
    // The 12-byte header stores width and height as 16-bit values at 18 and 20; headers of 40
    // bytes or more use 32 bits at 18 and 22.
    if (infoSize == 12 && got >= 22)
        return {u16(18), u16(20)};
    if (infoSize < 40 || got < 26)
        throw TFileError(path, "Not a bitmap file");
    const int64_t height = i32(22);
    // A negative height marks rows stored from the top down, so only its magnitude is the size.
    return {i32(18), static_cast<int>(height < 0 ? -height : height)};
}

}  // namespace vidlomar
