#pragma once
// Free helpers shared across the program. Each is a pure function of its
// arguments; what the original read from the screen or the system is passed in.

#include <string>
#include <string_view>

namespace vidlomar {

// Rounds to the nearest integer, ties to the even one (12.5 -> 12).
int RoundHalfEven(double value);

// At 120 logical pixels per inch returns pixels x 1.25, rounded half to even;
// every other resolution leaves the value unchanged.
int ScaleForDpi(int pixels, int screenDpi);

// Converts a number written with "." under a locale whose decimal separator
// may differ: the last "." after the first character becomes the separator,
// then the text is read by the locale's rules (no group separators). Throws
// TConvertError when the text is not a number.
double ParseDotFloat(std::string_view text, char localeDecimalSeparator);
// The same with the decimal separator of the current C locale.
double ParseDotFloat(std::string_view text);

// Empty text gives 0; otherwise the integer, or TConvertError.
int StrToIntOrZero(std::string_view text);

enum class TOsPlatform { Win32s, Windows9x, NT, Other };

struct TOsVersionRecord {
    int Major = 0;
    int Minor = 0;
    int Build = 0;
    TOsPlatform Platform = TOsPlatform::Other;
    std::string ServicePack;
};

// The short name of an operating system version ("XP.2600", "-.0").
std::string WindowsVersionName(const TOsVersionRecord& version);
// The running system's version record (on Linux: the kernel release, platform Other).
TOsVersionRecord CurrentOsVersion();

struct TBitmapSize {
    int Width = 0;
    int Height = 0;
};
// Reads the size from a BMP file's headers. Throws TFileError.
TBitmapSize BitmapSizeOfFile(const std::string& path);

}  // namespace vidlomar
