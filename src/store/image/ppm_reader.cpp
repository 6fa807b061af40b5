/*
 * Decodes binary PPM data into a 24-bit bitmap. THeaderReader moves one position through the text
 * header, so DecodePpm has to take width, height and maximum in file order and then ask DataStart
 * for the first pixel byte. The size is compared with the bytes present before the bitmap is made,
 * so a short file that claims a huge picture fails early. Malformed input ends in a TFileError
 * with the source name.
 */
#include "image/ppm_reader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <limits>

#include "errors.h"

namespace vidlomar {
namespace {

class THeaderReader {
  public:
    THeaderReader(std::string_view bytes, const std::string& name) : bytes_(bytes), name_(name) {}

    // The next decimal number of the header, skipping white space and comments.
    int Number() {
        SkipSpace();
        if (pos_ >= bytes_.size() || !std::isdigit(static_cast<unsigned char>(bytes_[pos_])))
            Fail("A number is missing in the picture header");
        long long value = 0;
        while (pos_ < bytes_.size() && std::isdigit(static_cast<unsigned char>(bytes_[pos_]))) {
            value = value * 10 + (bytes_[pos_++] - '0');
            // Tested after each digit, so the long long cannot overflow however long the number
            // is; 2147483648 fails at its last digit.
            if (value > std::numeric_limits<int>::max())
                Fail("A number of the picture header is too large");
        }
        return static_cast<int>(value);
    }
    // Exactly one white-space byte ends the header.
    size_t DataStart() {
        // Only one byte is skipped, because a first sample of 10 or 32 looks like white space
        // itself.
        if (pos_ >= bytes_.size() || !std::isspace(static_cast<unsigned char>(bytes_[pos_])))
            Fail("The picture header does not end");
        return pos_ + 1;
    }
    [[noreturn]] void Fail(const std::string& what) const { throw TFileError(name_, what); }

  private:
    void SkipSpace() {
        while (pos_ < bytes_.size()) {
            const char c = bytes_[pos_];
            if (c == '#') {
                // Stops at the line break, which the outer loop then skips as white space.
                while (pos_ < bytes_.size() && bytes_[pos_] != '\n')
                    ++pos_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
            } else {
                return;
            }
        }
    }

    std::string_view bytes_;
    // A reference, so the name must outlive the reader.
    const std::string& name_;
    size_t pos_ = 2;  // after the magic
};

// A sample above the maximum (a broken file) reads as full intensity.
uint8_t Stretch(uint8_t sample, int maxValue) {
    // With a maximum of 100, sample 50 becomes 127, and sample 120 gives 306, cut to 255.
    return static_cast<uint8_t>(std::min(255, sample * 255 / maxValue));
}

}  // namespace

TBitmap DecodePpm(std::string_view bytes, const std::string& sourceName) {
    THeaderReader header(bytes, sourceName);
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6')
        header.Fail("Not a binary PPM picture");
    const int width = header.Number();
    const int height = header.Number();
    const int maxValue = header.Number();
    if (width <= 0 || height <= 0)
        header.Fail("The picture has no pixels");
    // Above 255 the format uses two bytes a sample, while the loop below steps by one.
    if (maxValue <= 0 || maxValue > 255)
        header.Fail("Only 8-bit PPM pictures are read");
    const size_t start = header.DataStart();
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // DataStart returns at most bytes.size(), so the subtraction cannot wrap. A 2 x 2 picture with
    // 11 bytes left fails, as 11 / 3 is 3; surplus bytes are ignored.
    if (pixels > (bytes.size() - start) / 3)
        header.Fail("The picture data is truncated");

    TBitmap bitmap(width, height, 24);
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.data() + start);
    uint8_t* out = bitmap.Pixels.data();
    for (size_t i = 0; i < pixels; ++i, in += 3, out += 3) {
        // RGB in the file, BGR in memory; other maxima stretched to 255.
        out[0] = Stretch(in[2], maxValue);
        out[1] = Stretch(in[1], maxValue);
        out[2] = Stretch(in[0], maxValue);
    }
    return bitmap;
}

TBitmap LoadPpmFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw TFileError(path, "Cannot read the picture");
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return DecodePpm(bytes, path);
}

}  // namespace vidlomar
