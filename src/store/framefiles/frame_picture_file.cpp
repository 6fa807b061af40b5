#include "framefiles/frame_picture_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>

#include "bytes/little_endian.h"
#include "errors.h"
#include "fs/file_bytes.h"
#include "gfx/gfx_errors.h"
#include "gfx/zlib_codec.h"
#include "image/bmp_file.h"

namespace vidlomar {

namespace {

constexpr size_t kBmpHeaders = 14 + 40;
// A deflate stream cannot grow its data more than about 1032 times.
constexpr size_t kMaxInflation = 1032;
// The first read of a picture file: enough for the stream's start to inflate
// to the bitmap headers.
constexpr uint64_t kStreamHead = 64 * 1024;
// Rows of a band that TFramePictureEncoder compresses on its own. Taller bands
// compress a little better, shorter ones follow small changes more closely:
// on a 1080p screen bands of 32 rows cost under 2 % of size, of 16 near 5 %.
constexpr size_t kBandRows = 32;

// The most a zlib stream of `size` bytes of content takes, as zlib's
// compressBound gives it (stored blocks included), plus the stream's framing.
uint64_t DeflatedSizeBound(uint64_t size) {
    return size + (size >> 12) + (size >> 14) + (size >> 25) + 13 + 64;
}

void Put(uint8_t*& at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        *at++ = static_cast<uint8_t>(value >> (8 * i));
}

// The headers EncodeBmp writes, kBmpHeaders bytes.
void BuildBmpHeaders(const TBitmap& bitmap, uint8_t* at) {
    constexpr uint32_t kHeaders = kBmpHeaders;
    const size_t stride = bitmap.Stride();
    const size_t rowBytes = (stride + 3) / 4 * 4;
    const size_t imageSize = rowBytes * static_cast<size_t>(bitmap.Height);
    *at++ = 'B';
    *at++ = 'M';
    Put(at, static_cast<uint32_t>(kHeaders + imageSize), 4);
    Put(at, 0, 4);
    Put(at, kHeaders, 4);
    Put(at, 40, 4);
    Put(at, static_cast<uint32_t>(bitmap.Width), 4);
    Put(at, static_cast<uint32_t>(bitmap.Height), 4);  // positive: bottom-up
    Put(at, 1, 2);
    Put(at, static_cast<uint32_t>(bitmap.BitsPerPixel), 2);
    Put(at, 0, 4);  // uncompressed
    Put(at, static_cast<uint32_t>(imageSize), 4);
    std::memset(at, 0, 16);  // resolution and colour counts
}

// The layout EncodeBmp writes, built into a buffer that is reused: captures
// come one after the other at one size, and fresh pages for every frame cost
// as much as the copy.
void BuildBmpImage(const TBitmap& bitmap, std::vector<uint8_t>& out) {
    const size_t stride = bitmap.Stride();
    const size_t rowBytes = (stride + 3) / 4 * 4;
    out.resize(kBmpHeaders + rowBytes * static_cast<size_t>(bitmap.Height));
    BuildBmpHeaders(bitmap, out.data());
    uint8_t* at = out.data() + kBmpHeaders;
    for (int y = bitmap.Height - 1; y >= 0; --y) {
        std::memcpy(at, bitmap.Row(y), stride);
        std::memset(at + stride, 0, rowBytes - stride);
        at += rowBytes;
    }
}

// The file as BuildBmpImage lays it out, decompressed in one go straight into
// the picture's pixels, then turned top-down in place. False for any other
// layout or any damage, `bitmap` then in any state: the general path reads
// those and names what is wrong.
bool DecodeWrittenLayout(std::span<const uint8_t> bytes, TBitmap& bitmap) {
    std::array<uint8_t, kBmpHeaders> header{};
    if (InflatePrefix(bytes, header) != header.size() || header[0] != 'B' || header[1] != 'M' ||
        ReadLE32(&header[10]) != kBmpHeaders || ReadLE32(&header[14]) != 40 ||
        ReadLE32(&header[30]) != 0) {
        return false;
    }
    const auto width = static_cast<int32_t>(ReadLE32(&header[18]));
    const auto height = static_cast<int32_t>(ReadLE32(&header[22]));
    const int bits = ReadLE16(&header[28]);
    if ((bits != 24 && bits != 32) || width <= 0 || height <= 0 || width > 65535 ||
        height > 65535) {
        return false;
    }
    bitmap.Width = width;
    bitmap.Height = height;
    bitmap.BitsPerPixel = bits;
    const size_t stride = bitmap.Stride();
    const size_t rowBytes = (stride + 3) / 4 * 4;
    const size_t rows = static_cast<size_t>(height);
    // A size no stream of this length can hold is damage, not a reason to
    // allocate it.
    if (rowBytes * rows / kMaxInflation > bytes.size()) {
        return false;
    }
    // A buffer that held a picture of this size is only lengthened by the
    // headers, without fresh pages.
    bitmap.Pixels.resize(kBmpHeaders + rowBytes * rows);
    if (!InflateExactly(bytes, bitmap.Pixels)) {
        return false;
    }
    uint8_t* const file = bitmap.Pixels.data() + kBmpHeaders;
    for (size_t y = 0; y < rows / 2; ++y) {
        std::swap_ranges(file + y * rowBytes, file + y * rowBytes + stride,
                         file + (rows - 1 - y) * rowBytes);
    }
    if (rowBytes == stride) {
        std::memmove(bitmap.Pixels.data(), file, stride * rows);
    } else {
        for (size_t y = 0; y < rows; ++y) {
            std::memmove(bitmap.Pixels.data() + y * stride, file + y * rowBytes, stride);
        }
    }
    bitmap.Pixels.resize(stride * rows);
    return true;
}

// How far the bitmap file image in the stream goes, from the headers at its
// start (see BmpFileExtent).
std::optional<uint64_t> InflatedImageExtent(std::span<const uint8_t> bytes) {
    std::array<uint8_t, kBmpHeaders> header{};
    const size_t size = InflatePrefix(bytes, header);
    return BmpFileExtent({reinterpret_cast<const char*>(header.data()), size});
}

TBitmap DecodeAnyLayout(std::span<const uint8_t> bytes, const std::string& path) {
    std::vector<uint8_t> image;
    try {
        // No longer than the headers say: damage could otherwise inflate a
        // small file to a thousand times its size.
        AppendInflated(bytes, image, InflatedImageExtent(bytes).value_or(kBmpHeaders));
    } catch (const TZlibError& e) {
        throw TFileError(path, std::string("Corrupt picture file (") + e.what() + ")");
    }
    return DecodeBmp({reinterpret_cast<const char*>(image.data()), image.size()}, path);
}

}  // namespace

std::optional<TBitmapSize> FramePictureSizeOf(std::span<const uint8_t> bytes) {
    std::array<uint8_t, kBmpHeaders> header{};
    if (InflatePrefix(bytes, header) != header.size() || header[0] != 'B' || header[1] != 'M' ||
        ReadLE32(&header[14]) < 40) {
        return std::nullopt;
    }
    const int32_t width = ReadLE32Signed(&header[18]);
    const int32_t height = ReadLE32Signed(&header[22]);
    const int bits = ReadLE16(&header[28]);
    if ((bits != 24 && bits != 32) || width <= 0 || height == 0 || width > 65535 ||
        height > 65535 || height < -65535) {
        return std::nullopt;
    }
    return TBitmapSize{width, height < 0 ? -height : height};
}

std::vector<uint8_t> EncodeFramePicture(const TBitmap& bitmap) {
    thread_local std::vector<uint8_t> image;
    thread_local std::vector<uint8_t> compressed;
    BuildBmpImage(bitmap, image);
    compressed.clear();
    AppendDeflatedFast(image, compressed);
    return compressed;
}

std::vector<uint8_t> TFramePictureEncoder::Encode(const TBitmap& bitmap) {
    const size_t stride = bitmap.Stride();
    const size_t rowBytes = (stride + 3) / 4 * 4;
    const auto rows = static_cast<size_t>(bitmap.Height);
    const size_t bandCount = std::max<size_t>((rows + kBandRows - 1) / kBandRows, 1);
    // The headers hold the size and format: equal headers, equal layout.
    std::array<uint8_t, kBmpHeaders> headers{};
    BuildBmpHeaders(bitmap, headers.data());
    const bool same = kept_ && image_.size() == kBmpHeaders + rowBytes * rows &&
                      bands_.size() == bandCount &&
                      std::equal(headers.begin(), headers.end(), image_.begin());
    // Until every changed band is compressed again, what is kept is of no picture.
    kept_ = false;
    changedRows_.assign(rows, same ? 0 : 1);
    std::vector<uint8_t> bandChanged(bandCount, same ? 0 : 1);
    if (!same) {
        BuildBmpImage(bitmap, image_);
        bands_.resize(bandCount);
    } else {
        // File rows are bottom-up; the padding after each stays zero.
        for (size_t row = 0; row < rows; ++row) {
            const size_t y = rows - 1 - row;
            uint8_t* at = image_.data() + kBmpHeaders + row * rowBytes;
            const uint8_t* from = bitmap.Row(static_cast<int>(y));
            if (std::memcmp(at, from, stride) != 0) {
                std::memcpy(at, from, stride);
                changedRows_[y] = 1;
                bandChanged[row / kBandRows] = 1;
            }
        }
    }
    bandsDeflated_ = 0;
    const std::span<const uint8_t> image(image_);
    for (size_t band = 0; band < bandCount; ++band) {
        // The first band holds the headers too.
        const size_t from = band == 0 ? 0 : kBmpHeaders + band * kBandRows * rowBytes;
        const size_t to = kBmpHeaders + std::min(rows, (band + 1) * kBandRows) * rowBytes;
        if (bandChanged[band] != 0 || bands_[band].plainBytes != to - from) {
            deflater_.Deflate(image.subspan(from, to - from), bands_[band]);
            ++bandsDeflated_;
        }
    }
    kept_ = true;
    std::vector<uint8_t> stream;
    AppendJoinedRuns(bands_, stream);
    return stream;
}

void TFramePictureEncoder::Clear() {
    kept_ = false;
    image_ = std::vector<uint8_t>();
    bands_ = std::vector<TDeflatedRun>();
    changedRows_ = std::vector<uint8_t>();
}

TBitmap DecodeFramePicture(std::span<const uint8_t> bytes, const std::string& path) {
    TBitmap picture;
    DecodeFramePicture(bytes, path, picture);
    return picture;
}

void DecodeFramePicture(std::span<const uint8_t> bytes, const std::string& path, TBitmap& picture) {
    if (DecodeWrittenLayout(bytes, picture)) {
        return;
    }
    picture = DecodeAnyLayout(bytes, path);
}

void WriteFramePictureFile(const std::string& path, const TBitmap& bitmap) {
    const std::vector<uint8_t> bytes = EncodeFramePicture(bitmap);
    const std::string_view piece(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    WriteFileAtomically(path, std::span<const std::string_view>(&piece, 1));
}

TBitmap ReadFramePictureFile(const std::string& path) {
    TBitmap picture;
    ReadFramePictureFile(path, picture);
    return picture;
}

void ReadFramePictureFile(const std::string& path, TBitmap& picture) {
    // The stream is read no further than a deflate of the image its headers
    // declare can reach, so a large file of other data is not read whole.
    // The start is read twice rather than the whole copied behind it.
    const TReadableFile file(path);
    std::string bytes = file.Read(0, kStreamHead);
    if (bytes.size() < file.Size()) {
        const auto extent =
            InflatedImageExtent({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
        const uint64_t limit = extent ? DeflatedSizeBound(*extent) : 0;
        if (limit > bytes.size())
            bytes = file.Read(0, limit);
    }
    DecodeFramePicture({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, path,
                       picture);
}

TBitmap To24Bit(TBitmap bitmap) {
    if (bitmap.BitsPerPixel == 24)
        return bitmap;
    // In place: each pixel moves to where an earlier one was.
    const size_t pixels = static_cast<size_t>(bitmap.Width) * static_cast<size_t>(bitmap.Height);
    uint8_t* const p = bitmap.Pixels.data();
    for (size_t i = 0; i < pixels; ++i) {
        p[i * 3] = p[i * 4];
        p[i * 3 + 1] = p[i * 4 + 1];
        p[i * 3 + 2] = p[i * 4 + 2];
    }
    bitmap.Pixels.resize(pixels * 3);
    bitmap.BitsPerPixel = 24;
    return bitmap;
}

}  // namespace vidlomar
