/*
 * Loads a caption style's bitmap and margins from the images folder and lists the styles found
 * there. Loading falls back in steps, from the requested bitmap to the fallback file to a box
 * drawn in memory, so the caller gets something to draw in each case. What went wrong on the way
 * is kept in the returned style's flags and message instead of being thrown.
 */
#include "caption/caption_style.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

#include "errors.h"
#include "fs/file_bytes.h"
#include "fs/file_status.h"
#include "image/bmp_file.h"
#include "paths/plain_name.h"
#include "strings/string_table.h"
#include "text/text_utils.h"

namespace fs = std::filesystem;

namespace vidlomar {
namespace {

// Margin files are a few lines; anything longer is not one.
constexpr uintmax_t kMaxMarginFileBytes = 64 * 1024;

// Replaces only the first "%s" of the looked-up text; a text without one comes back unchanged,
// without the value.
std::string Filled(std::string_view key, std::string_view value) {
    std::string text = Str(key);
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

// The bitmap, or nullopt when it is missing or cannot be used.
std::optional<TBitmap> ReadStyleBitmap(const std::string& path, bool& damaged) {
    damaged = false;
    if (!IsRegularFile(path))
        return std::nullopt;
    // From here on a file exists, so each early return counts as damage; only a bitmap that passes
    // the checks below resets the flag.
    damaged = true;
    std::error_code error;
    const uintmax_t bytes = fs::file_size(path, error);
    // 4096 x 4096 pixels at 4 bytes each plus 4096 bytes more, 67112960 in all. Testing this
    // before loading keeps an oversized file from being read into memory.
    const uintmax_t limit = uintmax_t{kMaxStyleSidePx} * kMaxStyleSidePx * 4 + 4096;
    if (error || bytes > limit)
        return std::nullopt;
    try {
        TBitmap bitmap = LoadBmpFile(path);
        // The byte limit does not bound a single side: a bitmap of 5000 x 1 pixels is small enough
        // to get here, so the sides are checked as well.
        if (bitmap.Empty() || bitmap.Width > kMaxStyleSidePx || bitmap.Height > kMaxStyleSidePx)
            return std::nullopt;
        damaged = false;
        return bitmap;
    } catch (const TFileError&) {
        // Reported as a damaged style by the caller.
        return std::nullopt;
    }
}

// Reads the margin file of `styleImage` into `style`; no file keeps the defaults.
void ReadMargins(const std::string& imagesFolder, const std::string& styleImage,
                 TCaptionStyle& style) {
    style.Margins = TCaptionMargins{};
    const std::string path = imagesFolder + MarginFileOf(styleImage);
    if (!IsPlainFileName(MarginFileOf(styleImage)) || !IsRegularFile(path))
        return;
    try {
        std::error_code error;
        // Thrown inside the try so that a file of the wrong size ends in the same handler as one
        // that fails to parse.
        if (fs::file_size(path, error) > kMaxMarginFileBytes || error)
            throw TConvertError("not a margin file");
        style.Margins = ParseCaptionMargins(ReadFileBytes(path));
    } catch (const std::exception& broken) {
        // TConvertError or TFileError: the caption of this style is not drawn.
        style.MarginsBroken = true;
        style.Problem =
            Filled("CaptionMarginsBroken", MarginFileOf(styleImage)) + " (" + broken.what() + ")";
    }
}

// White inside a one-pixel grey frame; the corner pixels carry the
// transparent colour (magenta), so the frame is not keyed out.
TBitmap BuiltInBox() {
    TBitmap box(24, 24, 24);
    for (int y = 0; y < box.Height; ++y) {
        for (int x = 0; x < box.Width; ++x) {
            uint8_t* pixel = box.Row(y) + static_cast<size_t>(x) * 3;
            const bool edgeX = x == 0 || x == box.Width - 1;
            const bool edgeY = y == 0 || y == box.Height - 1;
            const uint8_t grey = edgeX || edgeY ? 0x99 : 0xFF;
            pixel[0] = pixel[1] = pixel[2] = grey;
            // Overrides the grey set just above. Pixel (0, 0) thus gives magenta as the
            // transparent colour, and the centre pixel stays white as the fill colour.
            if (edgeX && edgeY) {
                pixel[0] = 0xFF;
                pixel[1] = 0x00;
                pixel[2] = 0xFF;
            }
        }
    }
    return box;
}

}  // namespace

TCaptionStyle LoadCaptionStyle(const std::string& imagesFolder, const std::string& styleImage) {
    TCaptionStyle style;
    style.StyleImage = styleImage;
    bool damaged = false;
    std::optional<TBitmap> bitmap;
    // A name refused here never reaches the disk and leaves damaged false, so it is reported as
    // missing.
    if (IsPlainFileName(styleImage))
        bitmap = ReadStyleBitmap(imagesFolder + styleImage, damaged);
    if (bitmap) {
        style.Bitmap = std::move(*bitmap);
        ReadMargins(imagesFolder, styleImage, style);
        return style;
    }
    // Stays false even when the fallback loads, and StyleImage keeps the requested name, so a
    // caller can still tell that a substitute is drawn.
    style.Found = false;
    style.Problem = Filled(damaged ? "CaptionStyleDamaged" : "CaptionStyleMissing",
                           styleImage.empty() ? std::string("\"\"") : styleImage);
    bool fallbackDamaged = false;
    // The fallback's own damage flag is not used: the message is about the style that was asked
    // for.
    bitmap = ReadStyleBitmap(imagesFolder + std::string(kFallbackStyleImage), fallbackDamaged);
    if (bitmap) {
        style.Bitmap = std::move(*bitmap);
        const std::string problem = style.Problem;
        ReadMargins(imagesFolder, std::string(kFallbackStyleImage), style);
        if (!style.MarginsBroken)
            style.Problem = problem;
    } else {
        // ReadMargins is not called on this path, so the box keeps the default margins of
        // TCaptionMargins.
        style.Bitmap = BuiltInBox();
    }
    return style;
}

std::vector<std::string> CaptionStyleNames(const std::string& imagesFolder) {
    std::set<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives no names, only "<Custom>"; an error midway ends the
    // loop and keeps the names found so far.
    for (fs::directory_iterator it(imagesFolder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // "callout1.bmp" gives "callout". Requiring more than 5 characters keeps a file named just
        // "1.bmp" from adding an empty style name, and the set merges names that differ only in
        // case.
        if (name.size() > 5 &&
            EqualsIgnoreCase(std::string_view(name).substr(name.size() - 5), "1.bmp"))
            names.insert(ToLowerAscii(std::string_view(name).substr(0, name.size() - 5)));
    }
    std::vector<std::string> list(names.begin(), names.end());
    list.push_back("<Custom>");
    return list;
}

}  // namespace vidlomar
